// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "protocol/go_parameters.h"

namespace {

// Takes a whole go line through tokenize, readGoParameters and timeBudgetMs, so a wrong budget
// here can come from any of the three.
int64_t budgetOf(const std::string& line, int sideToMove) {
    return timeBudgetMs(readGoParameters(tokenize(line, " ")), sideToMove);
}

// A move time is returned as it stands, without the margin, and goes before both the clock and
// infinite. Infinite without a move time gives -1, and a line with no clock or increment for the
// side to move gives -51. When a keyword is repeated, the last value counts.
TEST(GoParameters, TurnTheClockOfTheSideToMoveIntoABudget) {
    struct Case {
        const char* line;
        int side;
        // In milliseconds. Zero is a real budget, the shortest one, while the negative results
        // mean that time sets no limit, so the two must not be mixed up.
        int64_t budget;
    };
    // From a clock the budget is time / 30 + increment - 50, with the division rounded down:
    // Black's 50000 and 2000 give 1666 + 2000 - 50 = 3616. White's 30 gives 1 - 50 = -49, which is
    // raised to 0.
    const Case cases[] = {
        {"go wtime 60000 btime 60000", WHITE, 1950},
        {"go wtime 60000 btime 50000 winc 1000 binc 2000", BLACK, 3616},
        {"go wtime 1000 winc 5000", WHITE, 4983},
        {"go movetime 500 wtime 100000", WHITE, 500},
        {"go infinite movetime 500", WHITE, 500},
        {"go infinite", WHITE, -1},
        {"go", WHITE, -51},
        {"go depth 6", BLACK, -51},
        {"go ponder wtime 60000 btime 60000", WHITE, 1950},
        {"go movestogo 40 wtime 60000 btime 60000", WHITE, 1950},
        {"go movetime 12abc", WHITE, 12},
        {"go movetime abc", WHITE, 0},
        {"go wtime 5000 wtime 60000", WHITE, 1950},
        // Only the side to move's figures count.
        {"go btime 100 binc 0", WHITE, -51},
        // A clock that holds less than the margin gives the shortest search,
        // never an unlimited one.
        {"go wtime 30 btime 30", WHITE, 0},
        {"go btime 49 binc 0", BLACK, 0},
        {"go wtime -1000", WHITE, 0},
        {"go winc 20", WHITE, 0},
        // Figures beyond 32 bits saturate; the arithmetic does not overflow.
        {"go wtime 99999999999", WHITE, 2147483647 / 30 - 50},
        {"go wtime 2147483647 winc 2147483647", WHITE, 2147483647LL * 31 / 30 - 50},
    };
    for (const Case& c : cases) EXPECT_EQ(budgetOf(c.line, c.side), c.budget) << c.line;
}

// A keyword at the end of the line has no token left to read, so its field keeps what it held.
// That differs from a value that is no number: "movetime abc" gives a budget of 0, a bare
// "movetime" leaves infinite at -1.
TEST(GoParameters, AKeywordWithoutAValueCountsAsAbsent) {
    EXPECT_EQ(budgetOf("go wtime", WHITE), -51);
    EXPECT_EQ(budgetOf("go infinite movetime", WHITE), -1);
    // The second depth has no value and must not wipe out the 7 read before it.
    GoParameters parameters = readGoParameters(tokenize("go depth 7 depth", " "));
    EXPECT_TRUE(parameters.depthGiven);
    EXPECT_EQ(parameters.depth, 7);
    // The flag has to stay down here, because a depth that was given counts as a search bound even
    // when it is 0.
    EXPECT_FALSE(readGoParameters(tokenize("go depth", " ")).depthGiven);
    // A value is a token of its own even when it looks like a keyword.
    parameters = readGoParameters(tokenize("go depth infinite", " "));
    // The word was used up as the value of depth, where it reads as the number 0, so it never acts
    // as a keyword.
    EXPECT_FALSE(parameters.infinite);
    EXPECT_EQ(parameters.depth, 0);
}

TEST(GoParameters, OnlyInfiniteWithoutAMoveTimeWaitsForStop) {
    // A clock or a depth beside infinite does not end the wait for stop. A move time does, but a
    // negative one such as -1 is treated as if it were absent.
    const std::pair<const char*, bool> cases[] = {
        {"go infinite", true},
        {"go depth 5 infinite", true},
        {"go infinite wtime 60000 btime 60000", true},
        {"go infinite movetime -1", true},
        {"go infinite movetime 500", false},
        {"go depth 5", false},
        {"go", false},
        {"go ponder wtime 60000 btime 60000", false},
    };
    for (const auto& [line, untilStop] : cases)
        EXPECT_EQ(searchesUntilStop(readGoParameters(tokenize(line, " "))), untilStop) << line;
}

TEST(GoParameters, ReadTheNodeAndMateLimits) {
    struct Case {
        const char* line;
        // Needs 64 bits: the 10000000000 below does not fit in 32.
        int64_t nodes;
        int32_t mate;
        bool bounded;
    };
    // Nodes and mate bound the search only when they are above zero, though negative figures are
    // still stored as read. Depth goes by whether it was given, so "depth 0" is a bound and "nodes
    // 0" is not.
    const Case cases[] = {
        {"go nodes 5000", 5000, 0, true},
        {"go mate 3", 0, 3, true},
        {"go nodes 10000000000 mate 2", 10000000000, 2, true},
        {"go nodes 0", 0, 0, false},
        {"go nodes -7 mate -2", -7, -2, false},
        {"go nodes abc mate x1", 0, 0, false},
        {"go nodes", 0, 0, false},
        {"go movestogo 40 nodes 12abc", 12, 0, true},
        {"go depth 0", 0, 0, true},
    };
    for (const Case& c : cases) {
        GoParameters parameters = readGoParameters(tokenize(c.line, " "));
        EXPECT_EQ(parameters.nodes, c.nodes) << c.line;
        EXPECT_EQ(parameters.mate, c.mate) << c.line;
        EXPECT_EQ(hasSearchBound(parameters), c.bounded) << c.line;
    }
}

TEST(GoParameters, SearchmovesTakesTheMovesUpToTheNextKeyword) {
    // The tokens are collected without a check that they are moves, which is why "x" stays in the
    // list. A second searchmoves starts the list anew instead of adding to it.
    const std::pair<const char*, TokenList> cases[] = {
        {"go searchmoves e2e4 d2d4", {"e2e4", "d2d4"}},
        {"go searchmoves e2e4 d2d4 depth 5", {"e2e4", "d2d4"}},
        {"go infinite searchmoves e7e8q x ponder", {"e7e8q", "x"}},
        {"go searchmoves", {}},
        {"go searchmoves a2a3 searchmoves b2b3", {"b2b3"}},
    };
    for (const auto& [line, moves] : cases)
        EXPECT_EQ(readGoParameters(tokenize(line, " ")).searchMoves, moves) << line;
    // The keyword that ends the list must still be read as a keyword, or the depth after the moves
    // would be lost.
    GoParameters parameters = readGoParameters(tokenize("go searchmoves e2e4 depth 5", " "));
    EXPECT_TRUE(parameters.depthGiven);
    EXPECT_EQ(parameters.depth, 5);
}

TEST(GoParameters, ReadDecimalsAsTheCLibraryDoes) {
    // Leading white space and one sign are accepted, reading stops at the first character that is
    // no digit, and a text without digits gives 0. Values out of range stop at the nearest 32-bit
    // limit, so 2147483648 becomes 2147483647.
    const std::pair<const char*, int32_t> cases[] = {
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"\t7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(readDecimal(text), value) << text;
    // The same rules with 64-bit limits: 10000000000 comes through whole, where readDecimal would
    // stop at 2147483647.
    const std::pair<const char*, int64_t> wide[] = {
        {"10000000000", 10000000000},         {"9223372036854775807", INT64_MAX},
        {"99999999999999999999", INT64_MAX},  {"-9223372036854775808", INT64_MIN},
        {"-99999999999999999999", INT64_MIN}, {" -12x", -12},
    };
    for (const auto& [text, value] : wide) EXPECT_EQ(readDecimal64(text), value) << text;
}

} // namespace
