// SPDX-License-Identifier: GPL-3.0-or-later
// Non-capturing moves that give check, directly or by uncovering a line, for
// the quiescence search.
#pragma once

#include "board/movegen.h"
#include "board/position.h"

// The most moves generateQuietChecks writes; a contrived position with more
// quiet checks than this has the rest left out.
constexpr int QUIET_CHECK_CAPACITY = MAX_MOVES;

// Writes the quiet checks of the side to move into moves (room for
// QUIET_CHECK_CAPACITY) and returns their number. Moves that leave the own king
// attacked are included, and a move that checks both ways is written twice.
int generateQuietChecks(const Position& pos, Move* moves);
