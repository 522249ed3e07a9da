// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools gen "<FEN>" captures|quiets|piecequiets|evasions: one
// generator's moves in its order; captures carry their ordering scores.
#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/movegen.h"
#include "commands.h"
#include "protocol/move_text.h"

// Runs the one generator named in argv[1] and prints its moves on a single line, separated by
// spaces. Both arguments are checked before anything goes to stdout, and a generator that finds no
// moves yields an empty line.
int genCommand(int argc, char** argv) {
    if (argc != 2) return usageError("gen needs a FEN and a generator name");
    Position pos;
    if (!loadFenArgument(argv[0], pos)) return USAGE_ERROR;
    const char* generator = argv[1];

    Move moves[MAX_MOVES];
    int16_t scores[MAX_MOVES];
    int count;
    // Only generateCaptures fills scores. The other branches leave the array uninitialised, so
    // this flag must stay false for them to keep the print loop from reading it.
    bool scored = false;
    if (std::strcmp(generator, "captures") == 0) {
        count = generateCaptures(pos, moves, scores);
        scored = true;
    } else if (std::strcmp(generator, "quiets") == 0) {
        count = generateQuiets(pos, moves);
    } else if (std::strcmp(generator, "piecequiets") == 0) {
        count = generatePieceQuiets(pos, moves);
    } else if (std::strcmp(generator, "evasions") == 0) {
        // Check evasions answer a check; without one they are not defined.
        if (!inCheck(pos)) return usageError("evasions: the side to move is not in check");
        count = generateEvasions(pos, moves);
    } else {
        return usageError("gen: the generator is one of captures, quiets, piecequiets, evasions");
    }

    for (int i = 0; i < count; ++i) {
        std::printf("%s%s", i ? " " : "", moveToText(moves[i]).c_str());
        // The score follows its move after a colon with no space, so each space-separated item
        // stays one move.
        if (scored) std::printf(":%d", scores[i]);
    }
    std::printf("\n");
    return 0;
}
