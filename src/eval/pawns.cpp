// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/pawns.h"

#include <cstring>

#include "board/attacks.h"
#include "eval/eval_tables.h"
#include "eval/eval_weights.h"

PawnEntry pawnTable[PAWN_TABLE_SIZE];

namespace {

struct PawnScore {
    int32_t opening = 0;
    int32_t endgame = 0;
};

// Scores the pawns of one colour, seen from that colour, and fills its
// shelter values, passed files and pawn count.
template <int Us, bool Hardware>
[[gnu::always_inline]] inline PawnScore scoreColourPawns(const Position& pos, PawnEntry& entry) {
    constexpr int Them = Us ^ 1;
    const Bitboard allPawns = pos.pieces[PAWN];
    const Bitboard ownPawns = allPawns & pos.colours[Us];
    const Bitboard enemyPawns = allPawns & pos.colours[Them];

    PawnScore score;
    // Shelter values are never negative: unsigned, the halvings are shifts.
    uint32_t fileShelter[8];
    for (uint32_t& value : fileShelter) value = OPEN_FILE_SHELTER;
    uint8_t passedFiles = 0;
    uint8_t pawnCount = 0;

    for (Bitboard pawns = ownPawns; pawns;) {
        const int s = popLowestSquare(pawns);
        const int file = fileOf(s);
        const int rowsAdvanced = Us == WHITE ? 7 - rowOf(s) : rowOf(s);
        const int t = Us == WHITE ? s - 8 : s + 8;
        const bool pawnAhead = (allPawns & frontSpan[s][Us]) != 0;
        const Bitboard sentries = enemyPawns & passedPawnMask[s][Us];
        // The three files from this pawn's row backward.
        const Bitboard ownFromRowBack = ownPawns & passedPawnMask[t][Them];

        ++pawnCount;
        if (!sentries) {
            passedFiles |= static_cast<uint8_t>(1 << file);
            int32_t bonus = rankScaled(passedRankWeight[7 - rowsAdvanced], PASSED_PAWN_OPENING);
            if (pawnAhead) bonus /= 2;
            score.opening += bonus;
        } else if (!pawnAhead) {
            const Bitboard supporters = ownFromRowBack & neighbourFiles[s];
            const int guards = countMembers<Hardware>(ownPawns & pawnAttacks[Them][s]);
            const int attackers = countMembers<Hardware>(enemyPawns & pawnAttacks[Us][s]);
            if (countMembers<Hardware>(sentries) <= countMembers<Hardware>(supporters) &&
                guards >= attackers) {
                const int32_t weight = passedRankWeight[7 - rowsAdvanced];
                score.opening += rankScaled(weight, CANDIDATE_PAWN_OPENING);
                score.endgame += rankScaled(weight, CANDIDATE_PAWN_ENDGAME);
            }
        }
        if (ownPawns & frontSpan[s][Us]) {
            score.opening -= DOUBLED_PAWN.opening;
            score.endgame -= DOUBLED_PAWN.endgame;
        }
        if (!(ownPawns & neighbourFiles[s])) {
            score.endgame -= ISOLATED_PAWN_ENDGAME;
            score.opening -=
                pawnAhead ? ISOLATED_PAWN_WITH_PAWN_AHEAD_OPENING : ISOLATED_PAWN_OPENING;
        }
        if (ownFromRowBack == squareBit(s) && (ownPawns & passedPawnMask[s][Us])) {
            score.opening -= BACKWARD_PAWN.opening;
            score.endgame -= BACKWARD_PAWN.endgame;
        }
        // The rearmost own pawn of the file sets its shelter value. White's
        // comes last in the walk, so its value stands without the test.
        if (Us == WHITE || !(ownPawns & rearSpan[s][Us]))
            fileShelter[file] = static_cast<uint32_t>(rowsAdvanced * rowsAdvanced);
    }

    const uint32_t* f = fileShelter; // a to h
    entry.shelterKingSide[Us] = static_cast<int32_t>(f[5] + f[7] + 3 * f[6] / 2);
    entry.shelterCentre[Us] = static_cast<int32_t>(f[2] / 2 + 3 * f[3] / 2 + 3 * f[4] / 2 + f[5]);
    entry.shelterQueenSide[Us] = static_cast<int32_t>(f[0] / 2 + f[1] + 3 * f[2] / 2 + f[3]);
    entry.passedFiles[Us] = passedFiles;
    entry.pawnCount[Us] = pawnCount;
    return score;
}

template <bool Hardware>
[[gnu::always_inline]] inline void evaluatePawnsWith(const Position& pos, PawnEntry& entry) {
    const PawnScore white = scoreColourPawns<WHITE, Hardware>(pos, entry);
    const PawnScore black = scoreColourPawns<BLACK, Hardware>(pos, entry);
    entry.opening = white.opening - black.opening;
    entry.endgame = white.endgame - black.endgame;
}

} // namespace

void evaluatePawns(const Position& pos, PawnEntry& entry) { evaluatePawnsWith<false>(pos, entry); }

#if KORVANE_COUNT_CHOICE
HARDWARE_COUNT_TARGET void evaluatePawnsCountingInHardware(const Position& pos, PawnEntry& entry) {
    evaluatePawnsWith<true>(pos, entry);
}
#endif

void clearPawnTable() { std::memset(pawnTable, 0, sizeof pawnTable); }
