// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/pawns.h"

#include <array>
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

constexpr Bitboard H_FILE = A_FILE << 7;

// The set with every member's file filled from it toward row 0 (White's
// forward direction), or toward row 7 (Black's).
constexpr Bitboard fillTowardRowZero(Bitboard b) {
    b |= b >> 8;
    b |= b >> 16;
    return b | b >> 32;
}
constexpr Bitboard fillTowardRowSeven(Bitboard b) {
    b |= b << 8;
    b |= b << 16;
    return b | b << 32;
}

// The squares on the files beside the set's members, on the same rows.
constexpr Bitboard besides(Bitboard b) { return ((b & ~H_FILE) << 1) | ((b & ~A_FILE) >> 1); }

template <int Us> constexpr Bitboard stepForward(Bitboard b) {
    return Us == WHITE ? b >> 8 : b << 8;
}
template <int Us> constexpr Bitboard stepBack(Bitboard b) { return Us == WHITE ? b << 8 : b >> 8; }

// The shelter of the king side (f-h files), the centre (c-f) and the queen
// side (a-d): each file's value weighted by its place in the group, the
// halvings rounding down file by file.
constexpr uint32_t kingSideShelter(const uint32_t f[8]) { return f[5] + f[7] + 3 * f[6] / 2; }
constexpr uint32_t centreShelter(const uint32_t f[8]) {
    return f[2] / 2 + 3 * f[3] / 2 + 3 * f[4] / 2 + f[5];
}
constexpr uint32_t queenSideShelter(const uint32_t f[8]) {
    return f[0] / 2 + f[1] + 3 * f[2] / 2 + f[3];
}

constexpr uint32_t OPEN_FILES_SHELTER[8] = {OPEN_FILE_SHELTER, OPEN_FILE_SHELTER, OPEN_FILE_SHELTER,
                                            OPEN_FILE_SHELTER, OPEN_FILE_SHELTER, OPEN_FILE_SHELTER,
                                            OPEN_FILE_SHELTER, OPEN_FILE_SHELTER};
constexpr int32_t OPEN_SHELTER_KING_SIDE = kingSideShelter(OPEN_FILES_SHELTER);
constexpr int32_t OPEN_SHELTER_CENTRE = centreShelter(OPEN_FILES_SHELTER);
constexpr int32_t OPEN_SHELTER_QUEEN_SIDE = queenSideShelter(OPEN_FILES_SHELTER);

// What the rearmost own pawns of one row take off the three open-file sums,
// in 8 bits each (king side lowest), by the rows they have advanced (1 to 5)
// and the row's byte of files: the files add up independently, so one
// addition a row does for all three sums. Six rows up a pawn shelters no
// better than an open file and takes nothing off.
constexpr int SHELTER_ROWS = 5;
static_assert(OPEN_SHELTER_KING_SIDE < 256 && OPEN_SHELTER_CENTRE < 256 &&
              OPEN_SHELTER_QUEEN_SIDE < 256);
constexpr auto SHELTER_LOST = [] {
    std::array<std::array<uint32_t, 256>, SHELTER_ROWS> table{};
    for (uint32_t rows = 1; rows <= SHELTER_ROWS; ++rows) {
        for (int files = 0; files < 256; ++files) {
            uint32_t f[8];
            for (int file = 0; file < 8; ++file)
                f[file] = (files >> file & 1) != 0 ? rows * rows : OPEN_FILES_SHELTER[file];
            table[rows - 1][files] = (OPEN_SHELTER_KING_SIDE - kingSideShelter(f)) |
                                     (OPEN_SHELTER_CENTRE - centreShelter(f)) << 8 |
                                     (OPEN_SHELTER_QUEEN_SIDE - queenSideShelter(f)) << 16;
        }
    }
    return table;
}();

// Each colour's pawns with their files filled forward, own square included:
// the per-pawn tests of the structure become a few operations on whole sets.
struct PawnSpans {
    Bitboard forward[2];
    Bitboard backward[2];
    // The squares beside those spans, on the neighbouring files: worked out
    // once, as both colours' tests read them.
    Bitboard besideForward[2];
    Bitboard besideBackward[2];
};

// Scores the pawns of one colour, seen from that colour, and fills its
// shelter values, passed files and pawn count.
template <int Us, bool Hardware>
[[gnu::always_inline]] inline PawnScore scoreColourPawns(const Position& pos,
                                                         const PawnSpans& spans, PawnEntry& entry) {
    constexpr int Them = Us ^ 1;
    const Bitboard allPawns = pos.pieces[PAWN];
    const Bitboard ownPawns = allPawns & pos.colours[Us];
    const Bitboard enemyPawns = allPawns & pos.colours[Them];

    // The squares on an own pawn's file from it forward, and backward; the
    // enemy's forward spans run toward this colour's back rank.
    const Bitboard ownAhead = spans.forward[Us];
    const Bitboard ownBehind = spans.backward[Us];
    const Bitboard enemyAhead = spans.forward[Them];

    // A pawn with any pawn in front of it on its file.
    const Bitboard blocked = ownPawns & stepBack<Us>(ownBehind | enemyAhead);
    // No enemy pawn in front of it on its file or beside.
    const Bitboard passed = ownPawns & ~stepBack<Us>(enemyAhead | spans.besideForward[Them]);
    const Bitboard doubled = ownPawns & stepBack<Us>(ownBehind);
    const Bitboard isolated = ownPawns & ~(spans.besideForward[Us] | spans.besideBackward[Us]);
    // No own pawn beside it on its row or behind, nor behind it on its file,
    // and an own pawn in front of it on its file or beside.
    const Bitboard backward = ownPawns & ~(spans.besideForward[Us] | stepForward<Us>(ownAhead)) &
                              stepBack<Us>(ownBehind | spans.besideBackward[Us]);
    // The rearmost own pawn of each file.
    const Bitboard rearmost = ownPawns & ~stepForward<Us>(ownAhead);

    PawnScore score;
    const int doubledCount = countMembers<Hardware>(doubled);
    const int isolatedCount = countMembers<Hardware>(isolated);
    const int backwardCount = countMembers<Hardware>(backward);
    score.opening = -DOUBLED_PAWN.opening * doubledCount - ISOLATED_PAWN_OPENING * isolatedCount -
                    BACKWARD_PAWN.opening * backwardCount +
                    (ISOLATED_PAWN_OPENING - ISOLATED_PAWN_WITH_PAWN_AHEAD_OPENING) *
                        countMembers<Hardware>(isolated & blocked);
    score.endgame = -DOUBLED_PAWN.endgame * doubledCount - ISOLATED_PAWN_ENDGAME * isolatedCount -
                    BACKWARD_PAWN.endgame * backwardCount;

    for (Bitboard pawns = passed; pawns;) {
        const int s = popLowestSquare(pawns);
        const int rowsToGo = Us == WHITE ? rowOf(s) : 7 - rowOf(s);
        int32_t bonus = rankScaled(passedRankWeight[rowsToGo], PASSED_PAWN_OPENING);
        if (blocked & squareBit(s)) bonus /= 2;
        score.opening += bonus;
    }

    for (Bitboard pawns = ownPawns & ~passed & ~blocked; pawns;) {
        const int s = popLowestSquare(pawns);
        const int t = Us == WHITE ? s - 8 : s + 8;
        const Bitboard sentries = enemyPawns & passedPawnMask[s][Us];
        // Own pawns beside it on its row or behind.
        const Bitboard supporters = ownPawns & passedPawnMask[t][Them] & neighbourFiles[s];
        const int guards = countMembers<Hardware>(ownPawns & pawnAttacks[Them][s]);
        const int attackers = countMembers<Hardware>(enemyPawns & pawnAttacks[Us][s]);
        if (countMembers<Hardware>(sentries) <= countMembers<Hardware>(supporters) &&
            guards >= attackers) {
            const int32_t weight = passedRankWeight[Us == WHITE ? rowOf(s) : 7 - rowOf(s)];
            score.opening += rankScaled(weight, CANDIDATE_PAWN_OPENING);
            score.endgame += rankScaled(weight, CANDIDATE_PAWN_ENDGAME);
        }
    }

    uint32_t lost = 0;
    for (int rows = 1; rows <= SHELTER_ROWS; ++rows) {
        const int row = Us == WHITE ? 7 - rows : rows;
        lost += SHELTER_LOST[rows - 1][rearmost >> 8 * row & 0xff];
    }
    entry.shelterKingSide[Us] = OPEN_SHELTER_KING_SIDE - static_cast<int32_t>(lost & 0xff);
    entry.shelterCentre[Us] = OPEN_SHELTER_CENTRE - static_cast<int32_t>(lost >> 8 & 0xff);
    entry.shelterQueenSide[Us] = OPEN_SHELTER_QUEEN_SIDE - static_cast<int32_t>(lost >> 16);
    // One bit a file: the rows folded onto one another.
    Bitboard passedFiles = passed | passed >> 32;
    passedFiles |= passedFiles >> 16;
    entry.passedFiles[Us] = static_cast<uint8_t>(passedFiles | passedFiles >> 8);
    entry.pawnCount[Us] = static_cast<uint8_t>(countMembers<Hardware>(ownPawns));
    return score;
}

template <bool Hardware>
[[gnu::always_inline]] inline void evaluatePawnsWith(const Position& pos, PawnEntry& entry) {
    const Bitboard white = pos.pieces[PAWN] & pos.colours[WHITE];
    const Bitboard black = pos.pieces[PAWN] & pos.colours[BLACK];
    const Bitboard ahead[2] = {fillTowardRowZero(white), fillTowardRowSeven(black)};
    const Bitboard behind[2] = {fillTowardRowSeven(white), fillTowardRowZero(black)};
    const PawnSpans spans = {{ahead[WHITE], ahead[BLACK]},
                             {behind[WHITE], behind[BLACK]},
                             {besides(ahead[WHITE]), besides(ahead[BLACK])},
                             {besides(behind[WHITE]), besides(behind[BLACK])}};
    const PawnScore whiteScore = scoreColourPawns<WHITE, Hardware>(pos, spans, entry);
    const PawnScore blackScore = scoreColourPawns<BLACK, Hardware>(pos, spans, entry);
    entry.opening = whiteScore.opening - blackScore.opening;
    entry.endgame = whiteScore.endgame - blackScore.endgame;
}

} // namespace

void evaluatePawns(const Position& pos, PawnEntry& entry) { evaluatePawnsWith<false>(pos, entry); }

#if KORVANE_COUNT_CHOICE
HARDWARE_COUNT_TARGET void evaluatePawnsCountingInHardware(const Position& pos, PawnEntry& entry) {
    evaluatePawnsWith<true>(pos, entry);
}
#endif

void clearPawnTable() { std::memset(pawnTable, 0, sizeof pawnTable); }
