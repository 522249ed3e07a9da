// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/perft.h"

#include "board/make_move.h"
#include "board/movegen.h"

uint64_t perft(Position& pos, int depth) {
    if (depth == 0) return 1;
    Move moves[MAX_MOVES];
    const int count = generateLegalMoves(pos, moves);
    // The last ply counts the legal moves without playing them.
    if (depth == 1) return static_cast<uint64_t>(count);
    uint64_t nodes = 0;
    UndoInfo undo;
    for (int i = 0; i < count; ++i) {
        makeMove(pos, moves[i], undo);
        nodes += perft(pos, depth - 1);
        unmakeMove(pos, moves[i], undo);
    }
    return nodes;
}
