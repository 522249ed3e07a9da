#include <cstdio>

#include "protocol/go_parameters.h"
#include "protocol/move_text.h"
#include "protocol/protocol.h"
#include "search/search.h"
#include "search/transposition_table.h"

namespace {

constexpr int32_t DEFAULT_MAX_DEPTH = 99;

bool searchRunning = false;

// Before the first position command the position holds no pieces at all.
bool hasBothKings(const Position& pos) {
    return (pos.pieces[KING] & pos.colours[WHITE]) != 0 &&
           (pos.pieces[KING] & pos.colours[BLACK]) != 0;
}

} // namespace

void goCommand(const TokenList& tokens) {
    // A go line read by the input poll during a search is ignored: a second
    // search would take over the running one's abort point and stop flag.
    if (searchRunning) return;
    GoParameters parameters = readGoParameters(tokens);
    SearchLimits limits{parameters.depthGiven ? parameters.depth : DEFAULT_MAX_DEPTH,
                        timeBudgetMs(parameters, currentPosition.sideToMove), true};
    ttGeneration = (ttGeneration + 1) & 15;

    // Without a position, or without a legal move, the answer is the null move.
    Move best = 0;
    if (hasBothKings(currentPosition)) {
        searchRunning = true;
        best = findBestMove(currentPosition, limits).move;
        searchRunning = false;
    }
    std::printf("bestmove %s\n", best == 0 ? "0000" : moveToText(best).c_str());
}
