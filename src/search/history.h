// SPDX-License-Identifier: GPL-3.0-or-later
// The two move-ordering memories: killer moves per ply (in the search context)
// and the history table of quiet moves that caused cutoffs.
#pragma once

#include "board/position.h"
#include "search/search.h"

// The top of the 16-bit ordering scores, which no entry reaches.
constexpr int32_t HISTORY_LIMIT = 32767;

// Indexed by the piece code on the from-square and the to-square.
extern int32_t historyTable[16][64];

void clearHistoryTable();

// Records a quiet move that caused a cutoff at this ply as its first killer.
void recordKiller(SearchContext& context, int ply, Move move);

// Adds a cutoff bonus to a history entry, halving the entry instead when the
// sum would reach the top of the 16-bit ordering scores.
void addHistoryBonus(int pieceCode, int toSquare, int bonus);
