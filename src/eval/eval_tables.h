// Evaluation tables built once at start-up: piece-square values with material,
// pawn-structure masks and passed-pawn weights.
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
