// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "search/history.h"
#include "search/tree_search.h"

namespace {

constexpr int LAST_ITERATION = 65;
// An iteration's variation holds at most this many moves a ply, and one more.
constexpr int PV_MOVES_PER_ITERATION = 3;

// What one search owns: its copy of the position and its root moves. Kept out
// of the driver's frame so that nothing the abandoned iteration changed lives
// in the frame that resumes at the abort point.
struct RootSearch {
    Position position;
    Move moves[MAX_MOVES];
    int32_t scores[MAX_MOVES];
    int count;
};
RootSearch root;

uint64_t elapsedMs() { return nowMs() - searchStartMs; }

uint64_t nodeTotal(const SearchContext& context) { return context.nodes + context.quiescenceNodes; }

// Keeps, in their order, the root moves that the limits name. A list that
// names none of them restricts nothing.
int restrictRootMoves(Move* moves, int count, const SearchLimits& limits) {
    const Move* named = limits.rootMoves;
    const Move* namedEnd = named + limits.rootMoveCount;
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (std::find(named, namedEnd, moves[i]) != namedEnd) moves[kept++] = moves[i];
    return kept > 0 ? kept : count;
}

// The limits of the line, beyond depth and clock, end the search after this
// completed iteration.
bool iterationEndsSearch(const SearchContext& context, const SearchLimits& limits, int best) {
    return nodeTotal(context) > searchNodeLimit || (limits.stopAtMate && best >= MATE_SCORE);
}

// Scores each root move by the quiescence searches; false when the input poll
// abandoned it, which only a contrived position lets happen. Nothing changed
// here after the abort point is set is read after the jump.
bool preScoreRootMoves(SearchContext& context) {
    if (setjmp(abortPoint) != 0) return false;
    for (int i = 0; i < root.count; ++i) {
        UndoInfo undo;
        makeMove(root.position, root.moves[i], undo);
        root.scores[i] =
            inCheck(root.position)
                ? -searchInCheck(root.position, context, -MATE_SCORE, MATE_SCORE, -ONE_PLY, 1)
                : -quiescence(root.position, context, -MATE_SCORE, MATE_SCORE, -ONE_PLY, 1);
        unmakeMove(root.position, root.moves[i], undo);
    }
    return true;
}

// Searches every root move once with the full window; returns the best score.
int searchRootMoves(SearchContext& context, int iteration) {
    Position& pos = root.position;
    int alpha = -MATE_SCORE;
    int best = NO_SCORE;
    for (int i = 0; i < root.count; ++i) {
        Move move = root.moves[i];
        UndoInfo undo;
        makeMove(pos, move, undo);
        bool childInCheck = inCheck(pos);
        // A root check is extended by one full ply.
        int childDepth = childInCheck ? iteration * ONE_PLY : iteration * ONE_PLY - ONE_PLY;
        int score;
        if (best == NO_SCORE) {
            score = -pvSearch(pos, context, -MATE_SCORE, -alpha, childDepth, 1, childInCheck);
        } else {
            score = childDepth <= 0 ? -quiescence(pos, context, -MATE_SCORE, -alpha, childDepth, 1)
                                    : -zeroWindowSearch(pos, context, -alpha, childDepth, 1, false,
                                                        childInCheck);
            if (score > alpha)
                score = -pvSearch(pos, context, -MATE_SCORE, -alpha, childDepth, 1, childInCheck);
        }
        unmakeMove(pos, move, undo);

        root.scores[i] = score > alpha ? std::min(score, MATE_SCORE) : -MATE_SCORE;
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                // Nothing beats a mate; the remaining moves keep the floor.
                if (score >= MATE_SCORE) break;
            }
        }
    }
    return best;
}

// One iteration; false when the input poll abandoned it. Nothing in this frame
// changes after the abort point is set.
bool runIteration(SearchContext& context, int iteration, int& best) {
    if (setjmp(abortPoint) != 0) return false;
    clearHistoryTable();
    best = searchRootMoves(context, iteration);
    return true;
}

void reportIteration(const SearchContext& context, const SearchLimits& limits, int iteration,
                     int best) {
    IterationReport report;
    report.depth = iteration;
    report.score = best;
    report.nodes = nodeTotal(context);
    report.timeMs = elapsedMs();
    report.nodesPerSecond = report.nodes * 1000 / (report.timeMs == 0 ? 1 : report.timeMs);
    Move pv[PV_MOVES_PER_ITERATION * LAST_ITERATION + 1];
    report.pvLength =
        principalVariation(root.position, root.moves[0], PV_MOVES_PER_ITERATION * iteration, pv);
    report.pv = pv;
    limits.reportIteration(report);
}

} // namespace

void sortRootMoves(Move* moves, int32_t* scores, int count) {
    for (int i = 1; i < count; ++i) {
        Move move = moves[i];
        int32_t score = scores[i];
        int j = i;
        for (; j > 0 && scores[j - 1] < score; --j) {
            moves[j] = moves[j - 1];
            scores[j] = scores[j - 1];
        }
        moves[j] = move;
        scores[j] = score;
    }
}

SearchResult findBestMove(const Position& pos, const SearchLimits& limits) {
    SearchContext& context = *searchContext;
    stopFlag = false;
    searchStartMs = nowMs();
    searchTimeBudget =
        limits.timeBudgetMs < 0 ? UINT64_MAX : static_cast<uint64_t>(limits.timeBudgetMs);
    searchNodeLimit = limits.nodeLimit == 0 ? UINT64_MAX : limits.nodeLimit;
    searchInputPoll = limits.pollInput;
    overduePollNodes = limits.nodeLimit == 0 ? OVERDUE_POLL_NODES : NODE_LIMIT_OVERDUE_POLL_NODES;
    root.position = pos;
    context.nodes = 0;
    context.quiescenceNodes = 0;
    setNextPoll(context, 0);

    root.count = generateLegalMoves(root.position, root.moves);
    if (limits.rootMoveCount > 0) root.count = restrictRootMoves(root.moves, root.count, limits);
    // Checkmate or stalemate: there is no move to give.
    if (root.count == 0) return {0, inCheck(root.position) ? -MATE_SCORE : 0};
    // Stopped before any move was scored: the first legal move is the answer.
    if (!preScoreRootMoves(context)) return {root.moves[0], 0};
    sortRootMoves(root.moves, root.scores, root.count);
    SearchResult result{root.moves[0], root.scores[0]};

    int lastIteration = std::min(limits.maxDepth, LAST_ITERATION);
    for (int iteration = 1; iteration <= lastIteration; ++iteration) {
        std::fill(root.scores, root.scores + root.count, -MATE_SCORE);
        int best = -MATE_SCORE;
        if (!runIteration(context, iteration, best) || stopFlag) break;
        sortRootMoves(root.moves, root.scores, root.count);
        result = {root.moves[0], root.scores[0]};
        if (limits.reportIteration != nullptr) reportIteration(context, limits, iteration, best);
        if (elapsedMs() >= searchTimeBudget || iterationEndsSearch(context, limits, best)) break;
    }
    return result;
}
