// Checks shared by the bad-input tests: the engine's position is sound, and a
// shallow search of it answers a legal move.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "fuzz/position_check.h"
#include "protocol/move_text.h"
#include "protocol/protocol.h"
#include "search/search.h"
#include "search/transposition_table.h"

inline void expectSoundPosition(const Position& pos, const std::string& context) {
    EXPECT_EQ(positionFault(pos), "") << context;
}

// Prepares the search for tests that run go lines: a table, a context, and no
// reading of the test's own standard input during a search.
inline void prepareSearch() {
    if (searchContext == nullptr) allocateSearchContext();
    if (transpositionTable == nullptr) ttAllocate(1 << 22);
    ignoreInputDuringSearch();
}

// Runs the go line on the current position and checks that its bestmove line
// names a legal move, or the null move when there is none.
inline void expectLegalAnswer(const std::string& goLine, const std::string& context) {
    Move moves[MAX_MOVES];
    const int count = generateLegalMoves(currentPosition, moves);
    std::vector<std::string> legal;
    for (int i = 0; i < count; ++i) legal.push_back(moveToText(moves[i]));
    if (legal.empty()) legal.push_back("0000");

    testing::internal::CaptureStdout();
    executeCommandLine(goLine);
    const std::string output = testing::internal::GetCapturedStdout();
    const size_t at = output.rfind("bestmove ");
    ASSERT_NE(at, std::string::npos) << context;
    const std::string answer = output.substr(at + 9, output.find('\n', at) - at - 9);
    EXPECT_NE(std::find(legal.begin(), legal.end(), answer), legal.end())
        << context << ": bestmove " << answer;
}
