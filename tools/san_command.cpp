// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools san "<FEN>" <move>: the algebraic text of a legal move.
#include <cstdio>

#include "commands.h"
#include "protocol/move_text.h"

int sanCommand(int argc, char** argv) {
    if (argc != 2) return usageError("san needs a FEN and a move");
    Position pos{};
    Move move = NO_MOVE;
    if (!loadFenArgument(argv[0], pos) || !loadMoveArgument(argv[1], pos, move)) return USAGE_ERROR;
    std::printf("%s\n", moveToSan(pos, move).c_str());
    return 0;
}
