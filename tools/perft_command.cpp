// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools perft "<FEN>" <depth>: the number of leaf nodes.
#include <cinttypes>
#include <cstdio>

#include "board/perft.h"
#include "commands.h"

int perftCommand(int argc, char** argv) {
    if (argc != 2) return usageError("perft needs a FEN and a depth");
    Position pos;
    if (!loadFenArgument(argv[0], pos)) return USAGE_ERROR;
    int depth;
    if (!parseDepthArgument(argv[1], 0, depth)) return USAGE_ERROR;
    std::printf("%" PRIu64 "\n", perft(pos, depth));
    return 0;
}
