// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/attacks.h"
#include "board/make_move.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"

namespace {

// A stored move can come from another position with the same lock; one that
// would leave the mover's king attacked ends the variation.
bool isLegal(Position& pos, Move move) {
    if (!isPseudoLegal(pos, move)) return false;
    UndoInfo undo;
    makeMove(pos, move, undo);
    bool legal = !leftInCheck(pos);
    unmakeMove(pos, move, undo);
    return legal;
}

} // namespace

int principalVariation(Position& pos, Move move, int remaining, Move* line) {
    if (remaining < 0 || isDrawByRule(pos)) return 0;
    line[0] = move;
    int length = 1;
    UndoInfo undo;
    makeMove(pos, move, undo);
    const TranspositionEntry* entry = ttProbe(pos.key);
    if (entry != nullptr && isLegal(pos, entry->move))
        length += principalVariation(pos, entry->move, remaining - 1, line + 1);
    unmakeMove(pos, move, undo);
    return length;
}
