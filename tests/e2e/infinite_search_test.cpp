// SPDX-License-Identifier: GPL-3.0-or-later
// go infinite driven through pipes as an analysing interface drives it: the
// answer waits for stop, and a vanished interface ends the search; a search
// with a limit of its own still runs to it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/engine_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// White mates at once (Rh8#): every iteration is quick, and the last one,
// 65, is reached within moments.
const std::string MATE_IN_ONE = "position fen k7/8/1K6/8/8/8/8/7R w - - 0 1";

// The last line of a text, without its line feed; empty when the text does not
// end in one.
std::string lastLineOf(const std::string& text) {
    if (!text.ends_with('\n')) return "";
    std::string lines = text.substr(0, text.size() - 1);
    size_t start = lines.rfind('\n');
    return start == std::string::npos ? lines : lines.substr(start + 1);
}

class InfiniteSearch : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine.started());
        ASSERT_TRUE(engine.readUntil("\n> "));
    }

    // Starts go infinite on the mate and reads up to its last iteration.
    void searchToTheLastIteration() {
        engine.writeLine(MATE_IN_ONE);
        engine.writeLine("go infinite");
        ASSERT_TRUE(engine.readUntil("info depth 65 "));
        ASSERT_TRUE(engine.readLine());
    }

    // What the engine printed before answering an isready.
    std::string outputUpToReady() {
        engine.writeLine("isready");
        std::string text = engine.readUntil("readyok\n").value_or("(no readyok)");
        return text.substr(0, text.size() - std::string("readyok\n").size());
    }

    EngineProcess engine{KORVANE_ENGINE_PATH};
};

TEST_F(InfiniteSearch, HoldsTheBestMoveAtTheDepthLimitUntilStop) {
    searchToTheLastIteration();
    EXPECT_EQ(outputUpToReady(), "");
    // The position changes for the next search; a go meanwhile is ignored.
    engine.writeLine("position startpos");
    engine.writeLine("go depth 1");
    EXPECT_EQ(outputUpToReady(), "");

    engine.writeLine("stop");
    EXPECT_EQ(engine.readLine(), "bestmove h1h8");
    EXPECT_EQ(outputUpToReady(), "");
    // The next search is of the start position.
    engine.writeLine("go depth 1");
    std::string info = engine.readLine().value_or("");
    EXPECT_TRUE(info.starts_with("info depth 1 score cp 48 nodes 40 ") &&
                info.ends_with(" pv b1c3 "))
        << info;
    EXPECT_EQ(engine.readLine(), "bestmove b1c3");
}

TEST_F(InfiniteSearch, HoldsTheNullMoveWithoutAPositionOrALegalMove) {
    // A stop sent while idle belongs to no search and does not end the wait.
    engine.writeLine("stop");
    for (const std::string position : {"", "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        if (!position.empty()) engine.writeLine(position);
        engine.writeLine("go infinite");
        EXPECT_EQ(outputUpToReady(), "") << position;
        engine.writeLine("stop");
        EXPECT_EQ(engine.readLine(), "bestmove 0000") << position;
    }
}

TEST_F(InfiniteSearch, QuitWhileHoldingEndsWithoutABestMove) {
    searchToTheLastIteration();
    engine.writeLine("quit");
    EXPECT_EQ(engine.waitForExit(), 0);
    EXPECT_EQ(engine.unreadOutput(), "");
}

// At the end of input nobody is left to send stop: the held answer is given,
// then the process ends as at any end of input.
TEST_F(InfiniteSearch, EndOfInputWhileHoldingPrintsTheBestMoveAndEnds) {
    searchToTheLastIteration();
    engine.closeInput();
    EXPECT_EQ(engine.waitForExit(), 0);
    EXPECT_EQ(engine.unreadOutput(), "bestmove h1h8\n");
}

TEST_F(InfiniteSearch, EndOfInputDuringTheSearchEndsItAtOnce) {
    engine.writeLine("position startpos");
    engine.writeLine("go infinite");
    ASSERT_TRUE(engine.readUntil("info depth 5 "));
    auto closed = Clock::now();
    engine.closeInput();
    auto status = engine.waitForExit();
    EXPECT_LT(Clock::now() - closed, 1s);
    EXPECT_EQ(status, 0);
    std::string rest = engine.unreadOutput();
    std::string last = lastLineOf(rest);
    EXPECT_TRUE(last.starts_with("bestmove ") && (last.size() == 13 || last.size() == 14)) << rest;
}

// Scripts pipe a search with a limit of its own and close the input at once;
// they get the whole answer.
TEST_F(InfiniteSearch, ALimitedSearchRunsToItsLimitAfterTheEndOfInput) {
    engine.write("position startpos\ngo depth 10\n");
    engine.closeInput();
    EXPECT_EQ(engine.waitForExit(), 0);
    std::string output = engine.unreadOutput();
    size_t lastInfo = output.rfind("info depth 10 ");
    ASSERT_NE(lastInfo, std::string::npos) << output;
    EXPECT_EQ(output.find("info depth 11 "), std::string::npos);
    EXPECT_TRUE(output.substr(output.find('\n', lastInfo) + 1) == "bestmove b1c3\n") << output;
    size_t infoLines = 0;
    for (size_t at = output.find("info "); at != std::string::npos;
         at = output.find("info ", at + 1))
        ++infoLines;
    EXPECT_EQ(infoLines, 10u);
}

} // namespace
