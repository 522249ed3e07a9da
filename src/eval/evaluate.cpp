// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/evaluate.h"

#include <algorithm>

#include "board/attacks.h"
#include "eval/eval_weights.h"
#include "eval/king_attack.h"
#include "eval/passed_pawns.h"
#include "eval/pawns.h"

// Every term is summed in 1/32 centipawn; the blend is scaled back at the end.
namespace {

struct SideScore {
    int32_t opening = 0;
    int32_t endgame = 0;
};

// The portable build cannot assume the processor's bit-count instruction, yet
// nearly every x86-64 processor has it: the evaluation is built twice, with
// and without it, and the processor decides at start-up which one runs.
// Elsewhere the build knows the answer: countBits counts in hardware where
// every processor of the target can (64-bit ARM among them), in software else.
#if defined(__x86_64__) && !defined(__POPCNT__) && (defined(__GNUC__) || defined(__clang__))
#define KORVANE_COUNT_CHOICE 1
#define HARDWARE_COUNT_TARGET __attribute__((target("popcnt")))
#else
#define KORVANE_COUNT_CHOICE 0
#define HARDWARE_COUNT_TARGET
#endif

template <bool Hardware> [[gnu::always_inline]] inline int countMembers(Bitboard b) {
    if constexpr (Hardware)
        return __builtin_popcountll(b);
    else
        return countBits(b);
}

// Mobility, bishop pair, rook files and the attack on the enemy king of one
// colour's pieces, from that colour's side. Sets the colour's phase weight
// and the enemy king's danger flag.
template <int Us, bool Hardware>
[[gnu::always_inline]] inline SideScore scorePieces(const Position& pos, EvalInfo& info) {
    constexpr int Them = Us ^ 1;
    const Bitboard occupied = occupancy(pos);
    const Bitboard own = pos.colours[Us];
    const Bitboard allPawns = pos.pieces[PAWN];
    const Bitboard ownPawns = allPawns & own;
    const Bitboard zone = kingAttacks[pos.kingSquare[Them]];

    SideScore score;
    int units = 0;
    int32_t weight = 0;
    int32_t phase = 0;

    // Deliberately unmasked at the board edge: an edge pawn also reaches a
    // square on the far file. Scores depend on it, so it stays.
    const Bitboard pawnReach =
        Us == WHITE ? (ownPawns >> 7) | (ownPawns >> 9) : (ownPawns << 7) | (ownPawns << 9);
    if (pawnReach & zone) {
        units = 1;
        weight = PAWNS_KING_ATTACK;
    }

    for (Bitboard knights = pos.pieces[KNIGHT] & own; knights;) {
        const Bitboard attacks = knightAttacks[popLowestSquare(knights)];
        const int m = countMembers<Hardware>(attacks);
        score.opening += KNIGHT_MOBILITY.opening * (m - KNIGHT_EXPECTED_SQUARES);
        score.endgame += KNIGHT_MOBILITY.endgame * (m - KNIGHT_EXPECTED_SQUARES);
        phase += KNIGHT_PHASE;
        if (attacks & zone) {
            units += 1;
            weight += KNIGHT_KING_ATTACK;
        }
    }

    const Bitboard bishops = pos.pieces[BISHOP] & own;
    for (Bitboard rest = bishops; rest;) {
        const Bitboard attacks = bishopAttacks(popLowestSquare(rest), occupied);
        const int m = countMembers<Hardware>(attacks);
        score.opening += BISHOP_MOBILITY.opening * (m - BISHOP_EXPECTED_SQUARES);
        score.endgame += BISHOP_MOBILITY.endgame * (m - BISHOP_EXPECTED_SQUARES);
        phase += BISHOP_PHASE;
        if (attacks & zone) {
            units += 1;
            weight += BISHOP_KING_ATTACK;
        }
    }
    if (bishops & (bishops - 1)) {
        score.opening += BISHOP_PAIR.opening;
        score.endgame += BISHOP_PAIR.endgame;
    }

    for (Bitboard rooks = pos.pieces[ROOK] & own; rooks;) {
        const int square = popLowestSquare(rooks);
        const Bitboard attacks = rookAttacks(square, occupied);
        const int m = countMembers<Hardware>(attacks);
        score.opening += ROOK_MOBILITY.opening * (m - ROOK_EXPECTED_SQUARES) + ROOK_BASE;
        score.endgame += ROOK_MOBILITY.endgame * (m - ROOK_EXPECTED_SQUARES) + ROOK_BASE;
        phase += ROOK_PHASE;
        if (attacks & zone) {
            units += 1;
            weight += ROOK_KING_ATTACK;
        }
        const Bitboard file = fileMask[fileOf(square)];
        if (!(ownPawns & file)) {
            score.opening += ROOK_ON_FILE_WITHOUT_OWN_PAWNS;
            score.endgame += ROOK_ON_FILE_WITHOUT_OWN_PAWNS;
            if (!(allPawns & file)) {
                score.opening += ROOK_ON_FILE_WITHOUT_PAWNS;
                score.endgame += ROOK_ON_FILE_WITHOUT_PAWNS;
            }
        }
    }

    for (Bitboard queens = pos.pieces[QUEEN] & own; queens;) {
        const int square = popLowestSquare(queens);
        const Bitboard attacks = rookAttacks(square, occupied) | bishopAttacks(square, occupied);
        const int m = countMembers<Hardware>(attacks);
        score.opening += QUEEN_MOBILITY.opening * (m - QUEEN_EXPECTED_SQUARES);
        score.endgame += QUEEN_MOBILITY.endgame * (m - QUEEN_EXPECTED_SQUARES);
        phase += QUEEN_PHASE;
        if (attacks & zone) {
            // Within two squares of the king the queen counts double.
            if (kingAttacks[square] & zone) {
                units += 2;
                weight += CLOSE_QUEEN_KING_ATTACK;
            } else {
                units += 1;
                weight += QUEEN_KING_ATTACK;
            }
        }
    }

    score.opening += kingAttackBonus(units, weight);
    info.phaseWeight[Us] = phase;
    info.kingDanger[Them] = units > KING_DANGER_UNITS;
    return score;
}

// Opening penalty for the pawn cover of the colour's king, where it stands or
// where it may still castle to.
[[gnu::always_inline]] inline int32_t kingShelterPenalty(const Position& pos,
                                                         const PawnEntry& entry, int colour) {
    const int32_t kingSide = entry.shelterKingSide[colour];
    const int32_t centre = entry.shelterCentre[colour];
    const int32_t queenSide = entry.shelterQueenSide[colour];
    int32_t current;
    switch (fileOf(pos.kingSquare[colour])) {
    case 0:
    case 1: current = queenSide; break;
    case 2: current = (centre + queenSide) / 2; break;
    case 3:
    case 4: current = centre; break;
    case 5: current = (centre + kingSide) / 2; break;
    default: current = kingSide; break;
    }
    const int rights = castlingRightsAsWhite(pos.castlingRights, colour);
    int32_t best = current;
    if (rights & WHITE_KING_SIDE) best = std::min(best, kingSide);
    if (rights & WHITE_QUEEN_SIDE) best = std::min(best, queenSide);
    // Shelter values are never negative: unsigned, the halving is a shift.
    return static_cast<int32_t>(static_cast<uint32_t>(current + best) / 2) *
           EVAL_UNITS_PER_CENTIPAWN;
}

template <bool Hardware>
[[gnu::always_inline]] inline int evaluateWith(const Position& pos, EvalInfo& info) {
    const int32_t tempoSign = pos.sideToMove == WHITE ? 1 : -1;
    int32_t op = EVAL_UNITS_PER_CENTIPAWN * pos.openingScore + tempoSign * TEMPO.opening;
    int32_t eg = EVAL_UNITS_PER_CENTIPAWN * pos.endgameScore + tempoSign * TEMPO.endgame;

    const SideScore white = scorePieces<WHITE, Hardware>(pos, info);
    op += white.opening;
    eg += white.endgame;
    const SideScore black = scorePieces<BLACK, Hardware>(pos, info);
    op -= black.opening;
    eg -= black.endgame;

    const int32_t* phaseWeight = info.phaseWeight;
    const int32_t phase = std::min(phaseWeight[WHITE] + phaseWeight[BLACK], FULL_PHASE);

    const PawnEntry& pawns = probePawnTable(pos);
    op += pawns.opening;
    eg += pawns.endgame;

    // A minor piece or more against pawns.
    if (phaseWeight[BLACK] < phaseWeight[WHITE] &&
        pawns.pawnCount[WHITE] < pawns.pawnCount[BLACK]) {
        op += PIECES_AGAINST_PAWNS;
        eg += PIECES_AGAINST_PAWNS;
    } else if (phaseWeight[WHITE] < phaseWeight[BLACK] &&
               pawns.pawnCount[BLACK] < pawns.pawnCount[WHITE]) {
        op -= PIECES_AGAINST_PAWNS;
        eg -= PIECES_AGAINST_PAWNS;
    }

    // Most positions have no passed pawn at all.
    if (pawns.passedFiles[WHITE]) eg += passedPawnsEndgame(pos, pawns, WHITE, phaseWeight);
    if (pawns.passedFiles[BLACK]) eg -= passedPawnsEndgame(pos, pawns, BLACK, phaseWeight);

    op -= kingShelterPenalty(pos, pawns, WHITE);
    op += kingShelterPenalty(pos, pawns, BLACK);

    int32_t r = (phase * op + (FULL_PHASE - phase) * eg) / FULL_PHASE;
    r /= EVAL_UNITS_PER_CENTIPAWN;
    return pos.sideToMove == WHITE ? r : -r;
}

#if KORVANE_COUNT_CHOICE
HARDWARE_COUNT_TARGET int evaluateCountingInHardware(const Position& pos, EvalInfo& info) {
    return evaluateWith<true>(pos, info);
}

int evaluateCountingInSoftware(const Position& pos, EvalInfo& info) {
    return evaluateWith<false>(pos, info);
}

bool hasHardwareBitCount = false;
#endif

} // namespace

void chooseEvaluationBitCount() {
#if KORVANE_COUNT_CHOICE
    __builtin_cpu_init();
    hasHardwareBitCount = __builtin_cpu_supports("popcnt");
#endif
}

int evaluate(const Position& pos, EvalInfo& info) {
#if KORVANE_COUNT_CHOICE
    return hasHardwareBitCount ? evaluateCountingInHardware(pos, info)
                               : evaluateCountingInSoftware(pos, info);
#else
    return evaluateWith<false>(pos, info);
#endif
}
