// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/attacks.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "search/move_picker.h"
#include "search/search_parameters.h"
#include "search/tree_search.h"

int searchInCheck(Position& pos, SearchContext& context, int alpha, int beta, int depth, int ply) {
    ++context.quiescenceNodes;
    pollIfOverdue(context);

    Move moves[MAX_MOVES];
    int16_t scores[MAX_MOVES];
    int ranked;
    int count = generateScoredEvasions(pos, moves, scores, ranked);
    // Asked after the generation, though a draw needs no moves: a return
    // before it lets the compiler split the function in two, and every node
    // then pays for the second call's saved registers.
    if (isDrawByRule(pos)) return 0;
    if (count == 0) return -MATE_SCORE;
    if (ply >= MAX_PLY) {
        EvalInfo info;
        return evaluate(pos, info);
    }

    // A forced reply costs almost nothing, so forced lines are followed further.
    int reduction = count == 1 ? SINGLE_REPLY_DEPTH_COST : ONE_PLY;
    int best = NO_SCORE;
    for (int next = 0; next < count;) {
        const Move move = selectRanked(moves, scores, count, next, ranked);
        UndoInfo undo;
        makeMove(pos, move, undo);
        prefetchPosition(pos.key, false);
        int score =
            inCheck(pos)
                ? -searchInCheck(pos, context, -beta, -alpha, depth - CHECK_DEPTH_COST, ply + 1)
                : -quiescence(pos, context, -beta, -alpha, depth - reduction, ply + 1);
        unmakeMove(pos, move, undo);
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                if (score >= beta) return score;
            }
        }
    }
    return best;
}
