// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools moves "<FEN>": the legal moves in generation order.
#include <cstdio>

#include "board/movegen.h"
#include "commands.h"
#include "protocol/move_text.h"

int movesCommand(int argc, char** argv) {
    if (argc != 1) return usageError("moves needs a FEN");
    Position pos;
    if (!loadFenArgument(argv[0], pos)) return USAGE_ERROR;
    Move moves[MAX_MOVES];
    const int count = generateLegalMoves(pos, moves);
    for (int i = 0; i < count; ++i) std::printf("%s%s", i ? " " : "", moveToText(moves[i]).c_str());
    std::printf("\n");
    return 0;
}
