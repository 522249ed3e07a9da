// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluation tables built once at start-up: piece-square values with material,
// pawn-structure masks and passed-pawn weights. A leaf of the evaluation: it
// uses the board's vocabulary and nothing of the evaluation proper, so that the
// board, which keeps the piece-square sums of a position, may include it; that
// is the one include from a lower layer into a higher one.
#pragma once

#include "board/position.h"

extern int32_t pieceSquareOpening[16][64];
extern int32_t pieceSquareEndgame[16][64];
extern Bitboard frontSpan[64][2];
extern Bitboard rearSpan[64][2];
extern Bitboard neighbourFiles[64];
extern Bitboard passedPawnMask[64][2];
extern int32_t passedRankWeight[8];

void initEvaluationTables();
