// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/evaluate.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "board/attacks.h"
#include "eval/bit_count.h"
#include "eval/eval_weights.h"
#include "eval/king_attack.h"
#include "eval/passed_pawns.h"
#include "eval/pawns.h"

// Every term is summed in 1/32 centipawn; the blend is scaled back at the end.
namespace {

// Both phases in one integer, endgame times 2^32 plus opening, so that one
// addition adds both: the sums stay far inside 32 bits a phase, and the
// halves come apart exactly at the end.
using PackedScore = int64_t;

constexpr PackedScore pack(int32_t opening, int32_t endgame) {
    return static_cast<PackedScore>(endgame) * (PackedScore{1} << 32) + opening;
}
constexpr PackedScore pack(PhasePair pair) { return pack(pair.opening, pair.endgame); }
constexpr int32_t endgameOf(PackedScore score) {
    return static_cast<int32_t>((score + (PackedScore{1} << 31)) >> 32);
}
constexpr int32_t openingOf(PackedScore score) {
    return static_cast<int32_t>(score - pack(0, endgameOf(score)));
}
static_assert(openingOf(pack(-5, -7)) == -5 && endgameOf(pack(-5, -7)) == -7 &&
              openingOf(pack(-5, 7)) == -5 && endgameOf(pack(5, -7)) == -7);

// A piece's mobility score by its number of attacked squares, a fixed part
// folded in: one look-up instead of the arithmetic.
template <int Squares>
constexpr std::array<PackedScore, Squares + 1> mobilityByCount(PhasePair perSquare, int expected,
                                                               PackedScore fixed = 0) {
    std::array<PackedScore, Squares + 1> table{};
    for (int m = 0; m <= Squares; ++m) table[m] = pack(perSquare) * (m - expected) + fixed;
    return table;
}
constexpr auto KNIGHT_MOBILITY_BY_COUNT =
    mobilityByCount<8>(KNIGHT_MOBILITY, KNIGHT_EXPECTED_SQUARES);
constexpr auto BISHOP_MOBILITY_BY_COUNT =
    mobilityByCount<13>(BISHOP_MOBILITY, BISHOP_EXPECTED_SQUARES);
constexpr auto ROOK_MOBILITY_BY_COUNT =
    mobilityByCount<14>(ROOK_MOBILITY, ROOK_EXPECTED_SQUARES, pack(ROOK_BASE, ROOK_BASE));
constexpr auto QUEEN_MOBILITY_BY_COUNT =
    mobilityByCount<27>(QUEEN_MOBILITY, QUEEN_EXPECTED_SQUARES);

// A knight's attacks ignore the occupancy, so its mobility score is fixed by
// its square: one look-up spares the bit count.
constexpr auto KNIGHT_MOBILITY_BY_SQUARE = [] {
    constexpr int STEPS[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                 {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    std::array<PackedScore, 64> table{};
    for (int square = 0; square < 64; ++square) {
        int reach = 0;
        for (const auto& step : STEPS) {
            const int file = fileOf(square) + step[0], row = rowOf(square) + step[1];
            reach += file >= 0 && file < 8 && row >= 0 && row < 8;
        }
        table[square] = KNIGHT_MOBILITY_BY_COUNT[reach];
    }
    return table;
}();

// The file through each square, looked up by the square: spares the rook's file
// arithmetic.
constexpr auto FILE_BY_SQUARE = [] {
    std::array<Bitboard, 64> table{};
    for (int square = 0; square < 64; ++square) table[square] = A_FILE << fileOf(square);
    return table;
}();

// A rook's bonus on a file without own pawns, by whether the file has no pawn
// at all: one addition, not two.
constexpr PackedScore ROOK_FILE_BONUS[2] = {
    pack(ROOK_ON_FILE_WITHOUT_OWN_PAWNS, ROOK_ON_FILE_WITHOUT_OWN_PAWNS),
    pack(ROOK_ON_FILE_WITHOUT_OWN_PAWNS + ROOK_ON_FILE_WITHOUT_PAWNS,
         ROOK_ON_FILE_WITHOUT_OWN_PAWNS + ROOK_ON_FILE_WITHOUT_PAWNS)};

// The squares from which a pawn of each colour reaches the zone around each
// square, the king's attack set: a pawn of White reaches the squares 7 and 9
// below its own, one of Black those 7 and 9 above, deliberately unmasked at the
// board edge, so that an edge pawn also reaches a square on the far file
// (scores depend on it, so it stays). Shifting the zone the other way finds
// the same pawns as shifting the pawns; looked up, it costs no shift at all.
constexpr auto PAWN_SQUARES_REACHING_ZONE = [] {
    std::array<std::array<Bitboard, 64>, 2> table{};
    for (int square = 0; square < 64; ++square) {
        Bitboard zone = 0;
        for (int fileStep = -1; fileStep <= 1; ++fileStep) {
            for (int rowStep = -1; rowStep <= 1; ++rowStep) {
                const int file = fileOf(square) + fileStep, row = rowOf(square) + rowStep;
                if ((fileStep || rowStep) && file >= 0 && file < 8 && row >= 0 && row < 8)
                    zone |= squareBit(row * 8 + file);
            }
        }
        table[WHITE][square] = (zone << 7) | (zone << 9);
        table[BLACK][square] = (zone >> 7) | (zone >> 9);
    }
    return table;
}();

// The bishop pair's bonus by the number of bishops, up to the 15 pieces a side
// can have besides its king.
constexpr auto BISHOP_PAIR_BY_COUNT = [] {
    std::array<PackedScore, 16> table{};
    for (int count = 2; count < 16; ++count) table[count] = pack(BISHOP_PAIR);
    return table;
}();

// Mobility, bishop pair, rook files and the attack on the enemy king of one
// colour's pieces, over the position's occupancy `occupied`, from that
// colour's side, added to `score`, a sum from that side too. Sets the
// colour's phase weight and the enemy king's danger flag. A slider's attacks
// meet the zone before they are counted: the count may then take their
// register, where into another g++ first clears it.
template <int Us, bool Hardware>
[[gnu::always_inline]] inline PackedScore scorePieces(const Position& pos, Bitboard occupied,
                                                      EvalInfo& info, PackedScore score) {
    constexpr int Them = Us ^ 1;
    const Bitboard own = pos.colours[Us];
    const Bitboard allPawns = pos.pieces[PAWN];
    const Bitboard ownPawns = allPawns & own;
    const Bitboard zone = kingAttacks[pos.kingSquare[Them]];

    int32_t phase = 0;

    // Pawns count as one unit however many: a flag, no branch.
    int units = (ownPawns & PAWN_SQUARES_REACHING_ZONE[Us][pos.kingSquare[Them]]) != 0;
    int32_t weight = units * PAWNS_KING_ATTACK;

    for (Bitboard knights = pos.pieces[KNIGHT] & own; knights;) {
        const int square = popLowestSquare(knights);
        const Bitboard attacks = knightAttacks[square];
        score += KNIGHT_MOBILITY_BY_SQUARE[square];
        phase += KNIGHT_PHASE;
        if (attacks & zone) {
            units += 1;
            weight += KNIGHT_KING_ATTACK;
        }
    }

    const Bitboard bishops = pos.pieces[BISHOP] & own;
    for (Bitboard rest = bishops; rest;) {
        const Bitboard attacks = bishopAttacks(popLowestSquare(rest), occupied);
        if (attacks & zone) {
            units += 1;
            weight += BISHOP_KING_ATTACK;
        }
        score += BISHOP_MOBILITY_BY_COUNT[countMembers<Hardware>(attacks)];
    }
    // The phase and the pair from one count, the pair by a look-up, not a test.
    const int bishopCount = countMembers<Hardware>(bishops);
    phase += bishopCount * BISHOP_PHASE;
    score += BISHOP_PAIR_BY_COUNT[bishopCount];

    for (Bitboard rooks = pos.pieces[ROOK] & own; rooks;) {
        const int square = popLowestSquare(rooks);
        // The file before the mobility: the other way round, g++ copies the
        // sum between two registers at every rook.
        const Bitboard file = FILE_BY_SQUARE[square];
        if (!(ownPawns & file)) score += ROOK_FILE_BONUS[!(allPawns & file)];
        const Bitboard attacks = rookAttacks(square, occupied);
        phase += ROOK_PHASE;
        if (attacks & zone) {
            units += 1;
            weight += ROOK_KING_ATTACK;
        }
        score += ROOK_MOBILITY_BY_COUNT[countMembers<Hardware>(attacks)];
    }

    for (Bitboard queens = pos.pieces[QUEEN] & own; queens;) {
        const int square = popLowestSquare(queens);
        const Bitboard attacks = rookAttacks(square, occupied) | bishopAttacks(square, occupied);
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
        score += QUEEN_MOBILITY_BY_COUNT[countMembers<Hardware>(attacks)];
    }

    score += kingAttackBonus(units, weight);
    info.phaseWeight[Us] = phase;
    info.kingDanger[Them] = units > KING_DANGER_UNITS;
    return score;
}

// The two shelter values whose mean is the cover of a king on each file: one
// look-up for what a switch on the file takes several branches.
using ShelterValues = int32_t (PawnEntry::*)[2];
struct ShelterPair {
    ShelterValues first, second;
};
constexpr ShelterValues QUEEN_SIDE_COVER = &PawnEntry::shelterQueenSide;
constexpr ShelterValues CENTRE_COVER = &PawnEntry::shelterCentre;
constexpr ShelterValues KING_SIDE_COVER = &PawnEntry::shelterKingSide;
constexpr ShelterPair SHELTER_BY_FILE[8] = {
    {QUEEN_SIDE_COVER, QUEEN_SIDE_COVER}, {QUEEN_SIDE_COVER, QUEEN_SIDE_COVER},
    {CENTRE_COVER, QUEEN_SIDE_COVER},     {CENTRE_COVER, CENTRE_COVER},
    {CENTRE_COVER, CENTRE_COVER},         {CENTRE_COVER, KING_SIDE_COVER},
    {KING_SIDE_COVER, KING_SIDE_COVER},   {KING_SIDE_COVER, KING_SIDE_COVER}};
// The same by the king's square, which spares taking its file.
constexpr auto SHELTER_BY_SQUARE = [] {
    std::array<ShelterPair, 64> table{};
    for (int square = 0; square < 64; ++square) table[square] = SHELTER_BY_FILE[fileOf(square)];
    return table;
}();

// The covers a king may still castle to, by its colour's rights in the places
// of White's; a single right names its side twice, and the entry without
// rights is never read. A look-up for what a test of each right takes a branch.
constexpr ShelterPair SHELTER_BY_RIGHTS[4] = {{KING_SIDE_COVER, KING_SIDE_COVER},
                                              {KING_SIDE_COVER, KING_SIDE_COVER},
                                              {QUEEN_SIDE_COVER, QUEEN_SIDE_COVER},
                                              {KING_SIDE_COVER, QUEEN_SIDE_COVER}};
static_assert(WHITE_KING_SIDE == 1 && WHITE_QUEEN_SIDE == 2);

// Opening penalty in centipawns for the pawn cover of the colour's king, where
// it stands or where it may still castle to.
[[gnu::always_inline]] inline int32_t kingShelterPenalty(const Position& pos,
                                                         const PawnEntry& entry, int colour) {
    const ShelterPair& pair = SHELTER_BY_SQUARE[pos.kingSquare[colour]];
    // Shelter values are never negative: unsigned, the halvings are shifts.
    const int32_t current = static_cast<int32_t>(
        static_cast<uint32_t>((entry.*pair.first)[colour] + (entry.*pair.second)[colour]) / 2);
    const int rights =
        castlingRightsAsWhite(pos.castlingRights, colour) & (WHITE_KING_SIDE | WHITE_QUEEN_SIDE);
    // Most kings have castled or lost the rights: the cover is where they stand.
    if (!rights) return current;
    const ShelterPair& reachable = SHELTER_BY_RIGHTS[rights];
    const int32_t best = std::min(
        current, std::min((entry.*reachable.first)[colour], (entry.*reachable.second)[colour]));
    return static_cast<int32_t>(static_cast<uint32_t>(current + best) / 2);
}

// Both colours' passed-pawn files read as one 16-bit word.
inline uint16_t passedFilesOfBoth(const PawnEntry& entry) {
    uint16_t both;
    std::memcpy(&both, entry.passedFiles, sizeof both);
    return both;
}

// The tempo and the sign of the result by the side to move: look-ups, not branches.
constexpr PackedScore TEMPO_BY_SIDE[2] = {pack(TEMPO), -pack(TEMPO)};
constexpr int32_t SIGN_BY_SIDE[2] = {1, -1};

template <bool Hardware>
[[gnu::always_inline]] inline int evaluateWith(const Position& pos, EvalInfo& info) {
    // Packing is linear: both centipawn sums scaled by one product.
    PackedScore score = EVAL_UNITS_PER_CENTIPAWN * pack(pos.openingScore, pos.endgameScore) +
                        TEMPO_BY_SIDE[pos.sideToMove];

    // Each colour adds to the running sum turned to its side, so that no
    // second sum has to be kept beside it. The occupancy is taken once: after
    // the flags White's part stores, g++ would read the position anew.
    const Bitboard occupied = occupancy(pos);
    score = scorePieces<WHITE, Hardware>(pos, occupied, info, score);
    score = -scorePieces<BLACK, Hardware>(pos, occupied, info, -score);

    const int32_t* phaseWeight = info.phaseWeight;
    const int32_t phase = std::min(phaseWeight[WHITE] + phaseWeight[BLACK], FULL_PHASE);

    // Knowing the entry as a slot of the table, g++ computes its address anew at
    // each read; hidden from it by an empty asm, the address stays in a register.
    const PawnEntry* pawnsAt = &probePawnTable<Hardware>(pos);
    asm("" : "+r"(pawnsAt));
    const PawnEntry& pawns = *pawnsAt;
    score += pack(pawns.opening, pawns.endgame);

    // A minor piece or more against pawns.
    if (phaseWeight[BLACK] < phaseWeight[WHITE] &&
        pawns.pawnCount[WHITE] < pawns.pawnCount[BLACK]) {
        score += pack(PIECES_AGAINST_PAWNS, PIECES_AGAINST_PAWNS);
    } else if (phaseWeight[WHITE] < phaseWeight[BLACK] &&
               pawns.pawnCount[BLACK] < pawns.pawnCount[WHITE]) {
        score -= pack(PIECES_AGAINST_PAWNS, PIECES_AGAINST_PAWNS);
    }

    // Scaled once for both kings.
    score += EVAL_UNITS_PER_CENTIPAWN *
             (kingShelterPenalty(pos, pawns, BLACK) - kingShelterPenalty(pos, pawns, WHITE));

    // Most positions have no passed pawn at all: both colours' files answer
    // that in one test.
    if (passedFilesOfBoth(pawns)) {
        if (pawns.passedFiles[WHITE])
            score += pack(0, passedPawnsEndgame(pos, pawns, WHITE, phaseWeight));
        if (pawns.passedFiles[BLACK])
            score -= pack(0, passedPawnsEndgame(pos, pawns, BLACK, phaseWeight));
    }

    const int32_t op = openingOf(score);
    const int32_t eg = endgameOf(score);
    // The blend phase * op + (FULL_PHASE - phase) * eg, with one product fewer.
    int32_t r = (phase * (op - eg) + FULL_PHASE * eg) / FULL_PHASE;
    r /= EVAL_UNITS_PER_CENTIPAWN;
    return r * SIGN_BY_SIDE[pos.sideToMove];
}

#if KORVANE_COUNT_CHOICE
HARDWARE_COUNT_TARGET int evaluateCountingInHardware(const Position& pos, EvalInfo& info) {
    return evaluateWith<true>(pos, info);
}

int evaluateCountingInSoftware(const Position& pos, EvalInfo& info) {
    return evaluateWith<false>(pos, info);
}

// The version for this processor, called through a pointer: one load at each
// evaluation instead of a test and a branch.
int (*chosenEvaluation)(const Position&, EvalInfo&) = evaluateCountingInSoftware;
#endif

} // namespace

void chooseEvaluationBitCount() {
#if KORVANE_COUNT_CHOICE
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt")) chosenEvaluation = evaluateCountingInHardware;
#endif
}

int evaluate(const Position& pos, EvalInfo& info) {
#if KORVANE_COUNT_CHOICE
    return chosenEvaluation(pos, info);
#else
    return evaluateWith<false>(pos, info);
#endif
}
