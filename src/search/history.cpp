// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/history.h"

#include <cstring>

int32_t historyTable[16][64];

void clearHistoryTable() { std::memset(historyTable, 0, sizeof historyTable); }

void recordKiller(SearchContext& context, int ply, Move move) {
    Move* killers = context.killers[ply];
    // Promotions and en-passant captures never become killers.
    if (move == killers[0] || moveKind(move) == MOVE_PROMOTION || moveKind(move) == MOVE_EN_PASSANT)
        return;
    // A repeat of the first killer has already returned, so this shift cannot leave one move in
    // both slots.
    killers[1] = killers[0];
    killers[0] = move;
}

void addHistoryBonus(int pieceCode, int toSquare, int bonus) {
    int32_t& entry = historyTable[pieceCode][toSquare];
    int32_t sum = entry + bonus;
    // An entry of 32000 with a bonus of 1000 becomes 16500, not 33000; other entries stay
    // unscaled.
    entry = sum >= HISTORY_LIMIT ? sum / 2 : sum;
}
