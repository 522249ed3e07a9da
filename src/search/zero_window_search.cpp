// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/attacks.h"
#include "eval/eval_cache.h"
#include "eval/eval_tables.h"
#include "search/history.h"
#include "search/move_picker.h"
#include "search/search_parameters.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"

namespace {

// The node one ply or less from the horizon, the most common one, has a copy
// of its own: the compiler drops what it never does (null move, reductions,
// children that probe the table) and keeps more of its loop in registers.
template <bool Frontier>
int searchNode(Position& pos, SearchContext& context, int beta, int depth, int ply, bool noNull,
               bool nodeInCheck);

// Chooses the copy by depth. Forced in line: a call of its own would cost the
// recursion a second call at every node.
[[gnu::always_inline]] inline int searchChild(Position& pos, SearchContext& context, int beta,
                                              int depth, int ply, bool noNull, bool nodeInCheck) {
    return depth <= ONE_PLY
               ? searchNode<true>(pos, context, beta, depth, ply, noNull, nodeInCheck)
               : searchNode<false>(pos, context, beta, depth, ply, noNull, nodeInCheck);
}

template <bool Frontier>
int searchNode(Position& pos, SearchContext& context, int beta, int depth, int ply, bool noNull,
               bool nodeInCheck) {
    // Every caller hands a positive depth; telling the compiler spares it
    // the cases of a negative one (plies, child depths, futility).
    if (depth <= 0 || (depth <= ONE_PLY) != Frontier) __builtin_unreachable();
    ++context.nodes;
    // A drawn node and one at the ply limit are rare: the hints lay out the
    // common path straight.
    if (isDrawByRule(pos)) [[unlikely]]
        return 0;

    EvalInfo info;
    if (ply >= MAX_PLY) [[unlikely]]
        return evaluate(pos, info);

    Move hashMove = 0;
    if (const TranspositionEntry* entry = ttProbe(pos.key)) {
        if (entry->depth >= depth / ONE_PLY) {
            int bound = ttBound(*entry);
            int score = entry->score;
            if (bound == EXACT_SCORE || (bound == UPPER_BOUND && score < beta) ||
                (bound == LOWER_BOUND && score >= beta))
                return score;
        }
        hashMove = entry->move;
        // Its position is usually the first one searched from here, after
        // the evaluation has had time to bring it in.
        if (hashMove != 0) prefetchChild(pos, hashMove, depth > ONE_PLY);
    }

    // The null move, usually the first thing tried at a deeper node, has its
    // child's entries fetched while this node is evaluated; those the null
    // move turns out not to need cost only the fetch.
    if (!nodeInCheck && !noNull && depth >= NULL_MOVE_MIN_DEPTH) {
        const uint64_t nullKey = keyAfterNullMove(pos);
        evalCachePrefetch(nullKey);
        if (depth > NULL_MOVE_REDUCTION) ttPrefetch(nullKey);
    }

    int us = pos.sideToMove;
    int eval = 0;
    if (!nodeInCheck) {
        bool evalKnown = false;
        bool nullMoveTried = false;
        if (depth >= NULL_MOVE_MIN_DEPTH && !noNull) {
            eval = evaluateCached(pos, info);
            evalKnown = true;
            if (eval >= beta && info.phaseWeight[us] > 0) {
                nullMoveTried = true;
                UndoInfo undo;
                makeNullMove(pos, undo);
                int reduced = depth - NULL_MOVE_REDUCTION;
                int score = reduced > 0 ? -searchChild(pos, context, 1 - beta, reduced, ply + 1,
                                                       true, false)
                                        : -quiescence(pos, context, -beta, 1 - beta, 0, ply + 1);
                unmakeNullMove(pos, undo);
                if (score >= beta) {
                    ttStore(pos.key, score, 0, reduced, LOWER_BOUND);
                    return score;
                }
            }
        }
        if (!nullMoveTried && depth <= RAZOR_MAX_DEPTH) {
            if (!evalKnown) eval = evaluateCached(pos, info);
            if (eval < beta - RAZOR_MARGIN) {
                // The quiescence search of this very position: its draw test
                // has failed, and the cache would hand back the same evaluation.
                countQuiescenceNode(context);
                int score =
                    quiescenceEvaluated(pos, context, beta - 1, beta, 0, ply + 1, eval, info);
                if (score < beta) return score;
            }
        }
    }

    MovePicker picker;
    initNodePicker(picker, pos, context, hashMove, ply, nodeInCheck,
                   depth >= FULL_QUIETS_MIN_DEPTH);
    if (nodeInCheck && picker.count == 0) return -MATE_SCORE;
    const bool singleReply = nodeInCheck && picker.count == 1;

    int best = NO_SCORE;
    Move bestMove = hashMove;
    int movesSearched = 0;
    // Evasions are all legal; of them only a rare en-passant capture is
    // tested, and passes.
    const Bitboard tested = nodeInCheck ? 0 : pinnedPieces(pos) | pos.pieces[KING];
    // Near the horizon, quiet moves the margin cannot lift to beta are pruned
    // unless they check or push a passed pawn.
    const int optimistic = eval + futilityMargin(depth);
    const bool futileQuiets = !nodeInCheck && depth <= FUTILITY_MAX_DEPTH && optimistic < beta;
    // Children of a deeper node are mostly table-probing nodes themselves.
    const bool childrenProbe = depth > ONE_PLY;
    // The move whose child was last fetched: the hash move, or a quiet move
    // fetched a step ahead.
    Move fetched = hashMove;
    for (Move move; (move = nextMove(picker)) != 0;) {
        // The children of pruned moves are never visited. A child not fetched
        // ahead is fetched once the move is made, from the key make computes.
        bool fetchNow = false;
        if (!(futileQuiets && picker.stage == STAGE_QUIETS)) {
            fetchNow = move != fetched;
            fetched = upcomingMove(picker);
            if (fetched != 0) {
                prefetchChild(pos, fetched, childrenProbe);
                // The empty asm makes the compiler read the position again for
                // the move: what the key read would go to the stack and back.
                asm volatile("" ::: "memory");
            }
        }
        UndoInfo undo;
        if (!makeSearchMove(pos, move, undo, needsLegalityTest(move, tested))) continue;
        if (fetchNow) prefetchPosition(pos.key, childrenProbe);

        int childDepth;
        int score;
        // Few moves give check: the hint lays out the common path straight.
        if (inCheck(pos)) [[unlikely]] {
            childDepth = depth - ONE_PLY + CHECK_EXTENSION;
            // The extension can give a child of the frontier a probe of its
            // own, which the fetch above left out.
            if (!childrenProbe && childDepth > 0) ttPrefetch(pos.key);
            score = childDepth > 0
                        ? -searchChild(pos, context, 1 - beta, childDepth, ply + 1, false, true)
                        : -searchInCheck(pos, context, -beta, 1 - beta, 0, ply + 1);
        } else {
            // The quiet stage is never an evasion's, so the single reply is
            // asked only outside it.
            if (picker.stage == STAGE_QUIETS) {
                // A passed-pawn push is neither pruned nor reduced.
                if (futileQuiets) {
                    if (!isPassedPawnPush(pos, move)) {
                        unmakeMove(pos, move, undo);
                        if (optimistic > best) {
                            best = optimistic;
                            bestMove = move;
                        }
                        continue;
                    }
                    childDepth = depth - ONE_PLY;
                } else if (depth >= LATE_MOVE_MIN_DEPTH && movesSearched >= LATE_MOVE_FIRST &&
                           !isPassedPawnPush(pos, move)) {
                    childDepth = depth - ONE_PLY -
                                 (movesSearched < LATER_MOVE_FIRST ? LATE_MOVE_REDUCTION
                                                                   : LATER_MOVE_REDUCTION);
                } else {
                    childDepth = depth - ONE_PLY;
                }
            } else {
                childDepth = singleReply ? depth : depth - ONE_PLY;
            }
            score = childDepth < 1
                        ? -quiescence(pos, context, -beta, 1 - beta, 0, ply + 1)
                        : -searchChild(pos, context, 1 - beta, childDepth, ply + 1, false, false);
            // A reduced move that still reaches beta must prove it at full depth.
            if (childDepth < depth - ONE_PLY && score >= beta)
                score =
                    -searchChild(pos, context, 1 - beta, depth - ONE_PLY, ply + 1, false, false);
        }
        unmakeMove(pos, move, undo);
        ++movesSearched;

        if (score > best) {
            best = score;
            bestMove = move;
            if (score >= beta) {
                ttStore(pos.key, score, move, depth, LOWER_BOUND);
                // The board is back as before the move: read from it now rather
                // than keep its squares through the child's search.
                const int to = moveTo(move);
                if (pos.board[to] == 0) {
                    recordKiller(context, ply, move);
                    int plies = depth / ONE_PLY;
                    addHistoryBonus(pos.board[moveFrom(move)], to, plies * plies);
                }
                return score;
            }
        }
    }

    // Stalemate: nothing was searched or pruned.
    if (best == NO_SCORE) return 0;
    ttStore(pos.key, best, bestMove, depth, UPPER_BOUND);

    uint64_t nodes = context.nodes + context.quiescenceNodes;
    if (nodes > context.nextPollAt) pollNow(context, nodes);
    return best;
}

} // namespace

int zeroWindowSearch(Position& pos, SearchContext& context, int beta, int depth, int ply,
                     bool noNull, bool nodeInCheck) {
    return searchChild(pos, context, beta, depth, ply, noNull, nodeInCheck);
}
