// SPDX-License-Identifier: GPL-3.0-or-later
// Every weight and threshold of the static evaluation, for tuning in one
// place. Weights are in 1/32 centipawn unless said otherwise; a pair holds the
// opening and the endgame value. The piece-square values, material included,
// are the parameters of the evaluation tables (eval_tables.cpp).
#pragma once

#include <cstdint>

struct PhasePair {
    int32_t opening;
    int32_t endgame;
};

// Units of the evaluation's sums per centipawn of its result.
constexpr int32_t EVAL_UNITS_PER_CENTIPAWN = 32;

// For the side to move.
constexpr PhasePair TEMPO = {640, 320};

// Mobility: per attacked square above the count the piece is expected to have.
constexpr PhasePair KNIGHT_MOBILITY = {150, 115};
constexpr int KNIGHT_EXPECTED_SQUARES = 3;
constexpr PhasePair BISHOP_MOBILITY = {130, 130};
constexpr int BISHOP_EXPECTED_SQUARES = 2;
constexpr PhasePair ROOK_MOBILITY = {50, 135};
constexpr int ROOK_EXPECTED_SQUARES = 4;
constexpr PhasePair QUEEN_MOBILITY = {25, 45};
constexpr int QUEEN_EXPECTED_SQUARES = 5;

constexpr PhasePair BISHOP_PAIR = {1600, 2240};
// Every rook, in both phases; its file may win it back.
constexpr int32_t ROOK_BASE = -400;
// Both phases, for a rook on a file without own pawns, and more on top when
// the file has no pawn at all.
constexpr int32_t ROOK_ON_FILE_WITHOUT_OWN_PAWNS = 256;
constexpr int32_t ROOK_ON_FILE_WITHOUT_PAWNS = 544;
// Both phases, for the side with more pieces but fewer pawns.
constexpr int32_t PIECES_AGAINST_PAWNS = 960;

// Game phase: non-pawn material in phase units, capped at the full set of
// pieces (two knights, two bishops, two rooks and a queen a side).
constexpr int32_t KNIGHT_PHASE = 1;
constexpr int32_t BISHOP_PHASE = 1;
constexpr int32_t ROOK_PHASE = 2;
constexpr int32_t QUEEN_PHASE = 4;
constexpr int32_t FULL_PHASE = 24;

// Attack on the enemy king zone, opening only: a weight per attacker (the
// pawns count once, together), scaled by the number of attack units. A queen
// that also stands within two squares of the king counts two units with the
// double weight.
constexpr int32_t PAWNS_KING_ATTACK = 640;
constexpr int32_t KNIGHT_KING_ATTACK = 1120;
constexpr int32_t BISHOP_KING_ATTACK = 960;
constexpr int32_t ROOK_KING_ATTACK = 1920;
constexpr int32_t QUEEN_KING_ATTACK = 3840;
constexpr int32_t CLOSE_QUEEN_KING_ATTACK = 7680;
// By attack units, out of KING_ATTACK_FULL_SCALE.
constexpr int32_t KING_ATTACK_FULL_SCALE = 256;
inline constexpr int32_t kingAttackScale[16] = {0,   24,  136, 210, 232, 246, 252, 253,
                                                254, 255, 256, 256, 256, 256, 256, 256};
// The king is in danger from more attack units than this.
constexpr int KING_DANGER_UNITS = 1;

// A weight that grows with a passed or candidate pawn's rank weight (out of
// RANK_WEIGHT_SCALE): rankWeight * perRank / RANK_WEIGHT_SCALE, rounded, plus base.
struct RankScaled {
    int32_t perRank;
    int32_t base;
};
constexpr int32_t RANK_WEIGHT_SCALE = 256;
constexpr int32_t rankScaled(int32_t rankWeight, RankScaled weight) {
    return (rankWeight * weight.perRank + RANK_WEIGHT_SCALE / 2) / RANK_WEIGHT_SCALE + weight.base;
}

// Pawn structure, from the pawns alone.
constexpr RankScaled PASSED_PAWN_OPENING = {1952, 320};
constexpr RankScaled CANDIDATE_PAWN_OPENING = {1600, 160};
constexpr RankScaled CANDIDATE_PAWN_ENDGAME = {3200, 320};
// Penalties.
constexpr PhasePair DOUBLED_PAWN = {256, 640};
constexpr int32_t ISOLATED_PAWN_OPENING = 640;
constexpr int32_t ISOLATED_PAWN_WITH_PAWN_AHEAD_OPENING = 480;
constexpr int32_t ISOLATED_PAWN_ENDGAME = 448;
constexpr PhasePair BACKWARD_PAWN = {384, 256};

// Passed pawns, endgame only, with the kings: the base by how free the path
// is, then per square of each king's distance to the square in front; the
// sum is scaled by the rank weight and ends on ENDGAME_BASE.
constexpr int32_t UNSTOPPABLE_PASSER = 30720;
constexpr int32_t FREE_PASSER = 7200;
constexpr int32_t CONTESTED_PASSER = 5120;
constexpr int32_t PASSER_ENEMY_KING_DISTANCE = 736;
constexpr int32_t PASSER_OWN_KING_DISTANCE = 160;
constexpr int32_t PASSER_OFFSET = -640;
constexpr int32_t PASSER_ENDGAME_BASE = 640;

// King shelter, opening only: the shelter value of a file without a pawn of
// the colour, as bad as a pawn on the seventh rank (the value of a pawn is the
// square of its rows advanced); the penalty is one centipawn per unit.
constexpr int32_t OPEN_FILE_SHELTER = 36;
