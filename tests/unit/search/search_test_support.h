// Shared helpers of the search tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/movegen.h"
#include "board/position.h"
#include "protocol/move_text.h"
#include "protocol/protocol.h"
#include "search/search.h"
#include "search/transposition_table.h"

inline Position fromFen(const std::string& fen) {
    Position pos{};
    EXPECT_TRUE(readFen(pos, fen)) << fen;
    return pos;
}

inline std::vector<std::string> movesAsText(const Move* moves, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(moveToText(moves[i]));
    return texts;
}

// The legal move of pos with this coordinate text.
inline Move legalMove(Position& pos, const std::string& text) {
    Move moves[MAX_MOVES];
    int count = generateLegalMoves(pos, moves);
    for (int i = 0; i < count; ++i)
        if (moveToText(moves[i]) == text) return moves[i];
    ADD_FAILURE() << "no legal move " << text;
    return 0;
}

// Every test starts from what a freshly started engine searches with: the
// full-size table, empty, and no killers. The searches read no input.
class FreshEngineTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (searchContext == nullptr) allocateSearchContext();
        ttAllocate(200000000);
        ignoreInputDuringSearch();
    }
    void SetUp() override {
        resetSearchState();
        searchContext->nodes = searchContext->quiescenceNodes = searchContext->nextPollAt = 0;
        stopFlag = false;
        searchTimeBudget = UINT64_MAX;
    }
};
