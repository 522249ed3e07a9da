// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "board/movegen.h"
#include "protocol/go_parameters.h"
#include "protocol/move_text.h"
#include "protocol/protocol.h"
#include "search/search.h"
#include "search/transposition_table.h"

namespace {

constexpr int32_t DEFAULT_MAX_DEPTH = 99;

// From the go line until its bestmove line: the search and any wait for stop.
bool goActive = false;

// Before the first position command the position holds no pieces at all.
bool hasBothKings(const Position& pos) {
    return (pos.pieces[KING] & pos.colours[WHITE]) != 0 &&
           (pos.pieces[KING] & pos.colours[BLACK]) != 0;
}

// Runs the commands that arrive, reading in a blocking read, until one of them
// is stop (quit ends the process there). The end of input counts as stop:
// nobody is left to send one, and the command loop then ends the process.
void waitForStop() {
    while (!stopFlag && readAndExecuteCommand()) {
    }
}

// The info line of a completed iteration; the variation in coordinate text,
// each move followed by a blank.
void printInfoLine(const IterationReport& report) {
    std::printf("info depth %d score cp %d nodes %" PRId64 " time %" PRId64 " nps %" PRId64 " pv ",
                report.depth, report.score, static_cast<int64_t>(report.nodes),
                static_cast<int64_t>(report.timeMs), static_cast<int64_t>(report.nodesPerSecond));
    for (int i = 0; i < report.pvLength; ++i) std::printf("%s ", moveToText(report.pv[i]).c_str());
    std::printf("\n");
}

// The deepest iteration: the line's depth, at most 2N - 1 plies for a mate in N.
int32_t maxDepthOf(const GoParameters& parameters) {
    int64_t depth = parameters.depthGiven ? parameters.depth : DEFAULT_MAX_DEPTH;
    if (parameters.mate > 0) depth = std::min(depth, 2 * int64_t{parameters.mate} - 1);
    return static_cast<int32_t>(depth);
}

// The legal moves that the searchmoves texts name, each once, into moves;
// their number.
int namedRootMoves(const GoParameters& parameters, Move (&moves)[MAX_MOVES]) {
    int count = 0;
    for (std::string_view text : parameters.searchMoves) {
        Move move = textToMove(currentPosition, text);
        // Distinct legal moves are fewer than the array holds.
        if (move != NO_MOVE && std::find(moves, moves + count, move) == moves + count)
            moves[count++] = move;
    }
    return count;
}

} // namespace

void goCommand(const TokenList& tokens) {
    // A go line read during a search, or while its answer waits for stop, is
    // ignored: a second search would take over the running one's abort point
    // and stop flag.
    if (goActive) return;
    goActive = true;
    GoParameters parameters = readGoParameters(tokens);
    SearchLimits limits{maxDepthOf(parameters),
                        timeBudgetMs(parameters, currentPosition.sideToMove), printInfoLine,
                        pollInput};
    limits.nodeLimit = parameters.nodes > 0 ? static_cast<uint64_t>(parameters.nodes) : 0;
    limits.stopAtMate = parameters.mate > 0;
    bool untilStop = searchesUntilStop(parameters);
    ttAdvanceGeneration();
    // A stop sent while idle belongs to no search, not even to this one's wait.
    stopFlag = false;

    // Without a position, or without a legal move, the answer is the null move.
    Move best = 0;
    if (hasBothKings(currentPosition)) {
        Move rootMoves[MAX_MOVES];
        limits.rootMoves = rootMoves;
        limits.rootMoveCount = namedRootMoves(parameters, rootMoves);
        // A plain go (no clock, no depth, node or mate limit) runs every
        // iteration: as endless as infinite.
        endOfInputStopsSearch =
            untilStop || (limits.timeBudgetMs < 0 && !hasSearchBound(parameters));
        best = findBestMove(currentPosition, limits).move;
        endOfInputStopsSearch = false;
    }
    // An interface that asked for an infinite search sends stop and waits for
    // the one bestmove line: an answer found early (at the depth limit, or
    // with nothing to search) is held until then.
    if (untilStop) waitForStop();
    goActive = false;
    std::printf("bestmove %s\n", best == 0 ? "0000" : moveToText(best).c_str());
}
