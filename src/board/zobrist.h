// Zobrist keys of the position features and the castling masks drawn with them.
#pragma once

#include "board/position.h"

extern uint64_t pieceKeys[2][8][64];
extern uint64_t epKeys[64];
extern uint64_t castlingKeys[16];
extern uint64_t sideKey;
extern int castlingMask[64];

void initZobristKeys();
