// Move generators. Each writes moves for the side to move into the caller's
// array in a fixed order and returns how many it wrote.
#pragma once

#include "board/position.h"

// Room every caller gives a generator.
constexpr int MAX_MOVES = 256;

// Captures, queen promotions and en-passant captures, each with its ordering score.
int generateCaptures(const Position& pos, Move* moves, int16_t* scores);
// Non-captures, under-promotions (capturing or not) and castling.
int generateQuiets(const Position& pos, Move* moves);
// Non-captures of knights, bishops, rooks, queens and the king.
int generatePieceQuiets(const Position& pos, Move* moves);
// Every legal reply to a check.
int generateEvasions(const Position& pos, Move* moves);
// Every legal move; makes and unmakes each candidate, restoring the position.
int generateLegalMoves(Position& pos, Move* moves);
