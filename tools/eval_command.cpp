// SPDX-License-Identifier: GPL-3.0-or-later
// eval "<FEN>": the static evaluation of one position and its side results,
// as a freshly started engine computes them.
#include <cstdio>

#include "commands.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"

int evalCommand(int argc, char** argv) {
    if (argc != 1) return usageError("eval expects one FEN argument (quote it)");
    static Position pos;
    if (!loadFenArgument(argv[0], pos)) return USAGE_ERROR;
    // A fresh engine starts with an all-zero pawn table, which a pawnless
    // position reads as its own entry.
    clearPawnTable();
    EvalInfo info;
    const int score = evaluate(pos, info);
    std::printf("eval %d phase %d %d danger %d %d\n", score, info.phaseWeight[WHITE],
                info.phaseWeight[BLACK], info.kingDanger[WHITE], info.kingDanger[BLACK]);
    return 0;
}
