// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools divide "<FEN>" <depth>: the leaf count below each legal root
// move, in generation order, then the total.
#include <cinttypes>
#include <cstdio>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "commands.h"
#include "protocol/move_text.h"

int divideCommand(int argc, char** argv) {
    if (argc != 2) return usageError("divide needs a FEN and a depth");
    Position pos;
    if (!loadFenArgument(argv[0], pos)) return USAGE_ERROR;
    int depth;
    if (!parseDepthArgument(argv[1], 1, depth)) return USAGE_ERROR;

    Move moves[MAX_MOVES];
    const int count = generateLegalMoves(pos, moves);
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        UndoInfo undo;
        makeMove(pos, moves[i], undo);
        const uint64_t nodes = perft(pos, depth - 1);
        unmakeMove(pos, moves[i], undo);
        total += nodes;
        std::printf("%s %" PRIu64 "\n", moveToText(moves[i]).c_str(), nodes);
    }
    std::printf("total %" PRIu64 "\n", total);
    return 0;
}
