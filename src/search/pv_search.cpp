// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "board/attacks.h"
#include "eval/eval_tables.h"
#include "eval/evaluate.h"
#include "search/history.h"
#include "search/move_picker.h"
#include "search/search_parameters.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"

namespace {

Move storedMove(const Position& pos) {
    const TranspositionEntry* entry = ttProbe(pos.key);
    return entry != nullptr ? entry->move : 0;
}

} // namespace

int pvSearch(Position& pos, SearchContext& context, int alpha, int beta, int depth, int ply,
             bool nodeInCheck) {
    if (depth < 1) return quiescence(pos, context, alpha, beta, 0, ply);
    ++context.nodes;
    if (isDrawByRule(pos)) return 0;
    if (ply >= MAX_PLY) {
        EvalInfo info;
        return evaluate(pos, info);
    }

    // Only the move of a stored entry is used here: an open window takes no
    // cutoffs from the table.
    Move hashMove = storedMove(pos);
    if (depth >= IID_MIN_DEPTH && hashMove == 0) {
        // Internal iterative deepening finds a first move to try.
        int shallower = std::max(ONE_PLY, std::min(depth - IID_REDUCTION, depth / 2));
        int score = pvSearch(pos, context, alpha, beta, shallower, ply + 1, nodeInCheck);
        if (score <= alpha && alpha != -MATE_SCORE)
            pvSearch(pos, context, -MATE_SCORE, beta, shallower, ply + 1, nodeInCheck);
        hashMove = storedMove(pos);
    }

    MovePicker picker;
    initNodePicker(picker, pos, context, hashMove, ply, nodeInCheck, true);
    if (nodeInCheck && picker.count == 0) return -MATE_SCORE;
    const bool singleReply = nodeInCheck && picker.count == 1;

    int alphaAtEntry = alpha;
    int best = NO_SCORE;
    Move bestMove = hashMove;
    int movesSearched = 0;
    // Evasions are all legal; of them only a rare en-passant capture is
    // tested, and passes.
    const Bitboard tested = nodeInCheck ? 0 : pinnedPieces(pos) | pos.pieces[KING];
    for (Move move; (move = nextMove(picker)) != 0;) {
        bool toSquareEmpty = pos.board[moveTo(move)] == 0;
        UndoInfo undo;
        if (!makeSearchMove(pos, move, undo, needsLegalityTest(move, tested))) continue;
        // Children of a deeper node are mostly table-probing nodes themselves.
        prefetchPosition(pos.key, depth > ONE_PLY);
        bool childInCheck = inCheck(pos);

        // Checks and forced replies keep the full depth; only late quiet moves
        // are reduced, and by one ply.
        int childDepth = depth - ONE_PLY;
        if (childInCheck || singleReply)
            childDepth = depth;
        else if (!nodeInCheck && movesSearched >= PV_LATE_MOVE_FIRST &&
                 depth >= PV_LATE_MOVE_MIN_DEPTH && picker.stage == STAGE_QUIETS &&
                 !isPassedPawnPush(pos, move))
            childDepth = depth - ONE_PLY - PV_LATE_MOVE_REDUCTION;

        int score;
        if (best == NO_SCORE) {
            score = -pvSearch(pos, context, -beta, -alpha, childDepth, ply + 1, childInCheck);
        } else {
            score = childDepth > 0 ? -zeroWindowSearch(pos, context, -alpha, childDepth, ply + 1,
                                                       false, childInCheck)
                                   : -quiescence(pos, context, -alpha - 1, -alpha, 0, ply + 1);
            if (score > alpha)
                score = -pvSearch(pos, context, -beta, -alpha, childDepth, ply + 1, childInCheck);
        }
        if (childDepth < depth - ONE_PLY && score > alpha)
            score = -pvSearch(pos, context, -beta, -alpha, depth - ONE_PLY, ply + 1, childInCheck);
        unmakeMove(pos, move, undo);
        ++movesSearched;

        if (score > best) {
            best = score;
            bestMove = move;
            if (score > alpha) {
                alpha = score;
                if (score >= beta) {
                    ttStore(pos.key, score, move, depth, LOWER_BOUND);
                    // The killers learn from this cutoff; the history table
                    // learns only from the zero-window search.
                    if (toSquareEmpty) recordKiller(context, ply, move);
                    return score;
                }
            }
        }
    }

    if (best == NO_SCORE) return 0;
    ttStore(pos.key, best, bestMove, depth, best > alphaAtEntry ? EXACT_SCORE : UPPER_BOUND);
    return best;
}
