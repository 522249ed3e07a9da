// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools see "<FEN>" <move>: 1 when the move does not lose material by
// the exchange on its target square, else 0.
#include <cstdio>

#include "board/attacks.h"
#include "commands.h"

int seeCommand(int argc, char** argv) {
    if (argc != 2) return usageError("see needs a FEN and a move");
    Position pos{};
    Move move = NO_MOVE;
    if (!loadFenArgument(argv[0], pos) || !loadMoveArgument(argv[1], pos, move)) return USAGE_ERROR;
    std::printf("%d\n", isMoveSafe(pos, move, pos.sideToMove) ? 1 : 0);
    return 0;
}
