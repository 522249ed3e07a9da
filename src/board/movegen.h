// SPDX-License-Identifier: GPL-3.0-or-later
// Move generators. Each writes moves for the side to move into the caller's
// array in a fixed order and returns how many it wrote.
#pragma once

#include "board/position.h"

// Room every caller gives a generator. Every generator's output, the legal
// moves included, is among the moves the capture and quiet generators emit
// together, and these are at most 422:
// - every move but a knight's ends with a step between neighbouring squares
//   (for castling and a double push, the step from the square passed over), and
//   that step fixes the move up to its promotion piece: the mover is the first
//   piece met going back along it;
// - of the 420 ordered steps on the board none ends on an own piece (each
//   removes the kingAttacks count of its square, at least 3 for the own king)
//   or on the enemy king, which is never attacked (at least 3 more);
// - a knight makes no more moves than there are steps into its square;
// - a pawn on its seventh rank makes 4 moves per step: 9 extra moves (6 on an
//   edge file) against 8 (5) steps into its square, so at most 1 more each.
// Hence at most 420 - 3 - 3 + 8 moves.
constexpr int MAX_MOVES = 422;

// Ordering scores of captures: by the victim's type first and the attacker's
// second, so the most valuable victim comes first and, among equal victims,
// the least valuable attacker. A queen promotion, capturing or not, comes
// before every capture; an en-passant capture scores as a pawn taking a pawn.
constexpr int16_t captureScore(int victimType, int attackerType) {
    return static_cast<int16_t>(100 * victimType - attackerType);
}
constexpr int16_t QUEEN_PROMOTION_SCORE = 500;
constexpr int16_t EN_PASSANT_SCORE = captureScore(PAWN, PAWN);

// Captures, queen promotions and en-passant captures, each with its ordering score.
int generateCaptures(const Position& pos, Move* moves, int16_t* scores);
// Non-captures, under-promotions (capturing or not) and castling.
int generateQuiets(const Position& pos, Move* moves);
// Non-captures of knights, bishops, rooks, queens and the king.
int generatePieceQuiets(const Position& pos, Move* moves);
// Every legal reply to a check.
int generateEvasions(const Position& pos, Move* moves);
// generateEvasions with each reply's ordering score: a capture by victim and
// attacker, a capturing queen promotion above it, en passant as a pawn taking
// a pawn, everything else 0. ranked is set to how many scores are positive.
int generateScoredEvasions(const Position& pos, Move* moves, int16_t* scores, int& ranked);
// Every legal move: in check the evasions, else the quiet moves then the captures.
int generateLegalMoves(Position& pos, Move* moves);
