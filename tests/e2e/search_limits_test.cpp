// SPDX-License-Identifier: GPL-3.0-or-later
// The bounded searches of go nodes and go mate, and go searchmoves, driven
// through pipes as interfaces, bots and match runners drive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "e2e/engine_session.h"

namespace {

// How far a node-limited search may run past its limit before it ends.
constexpr uint64_t NODE_LIMIT_OVERRUN = 1100;

// The mate test also uses this position as its one case without a mate and recognises it by
// comparing the FEN.
const std::string MIDDLEGAME = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - "
                               "- 0 10";

// The line must have a nodes field: figureAfter gives an empty string without one, and stoull
// throws on that.
uint64_t nodesOf(const std::string& infoLine) {
    return std::stoull(figureAfter(infoLine, "nodes"));
}

// Two fresh processes search the same position, so nothing learnt in one search can change the
// other. Their info lines can be compared whole because readSearch has removed time and nps, which
// vary from run to run.
TEST(SearchLimits, ANodeLimitEndsTheSearchSoonAfterTheLimitAndRepeatsExactly) {
    struct Case {
        std::string fen;
        uint64_t nodes;
    };
    const Case cases[] = {{START, 5000}, {KIWIPETE, 20000}, {MIDDLEGAME, 60000}};
    for (const Case& c : cases) {
        const std::string go = "go nodes " + std::to_string(c.nodes);
        EngineSession first, second;
        ASSERT_TRUE(first.started && second.started);
        SearchOutput a = first.search("position fen " + c.fen, go);
        SearchOutput b = second.search("position fen " + c.fen, go);
        ASSERT_TRUE(a.complete && b.complete) << c.fen;
        ASSERT_FALSE(a.infoLines.empty()) << c.fen;
        EXPECT_EQ(a.infoLines, b.infoLines) << c.fen;
        EXPECT_EQ(a.bestMove, b.bestMove) << c.fen;
        // The answer must be the first move of the last variation printed, so an iteration cut off
        // by the limit may not change the move without printing a line of its own.
        EXPECT_EQ(a.bestMove, firstPvMove(a.infoLines.back())) << c.fen;
        // With a limit of 5000 no line may show more than 6100 nodes.
        for (const std::string& line : a.infoLines)
            EXPECT_LE(nodesOf(line), c.nodes + NODE_LIMIT_OVERRUN) << line;
        // It stopped at the limit: the next iteration would have passed it.
        EXPECT_LT(a.infoLines.size(), 20u) << c.fen;
        // The last iteration may overrun, but the one before it must have ended within the limit,
        // or the last would not have been started. The size check keeps the index from wrapping
        // below zero when there is only one line.
        if (a.infoLines.size() > 1) {
            EXPECT_LE(nodesOf(a.infoLines[a.infoLines.size() - 2]), c.nodes) << c.fen;
        }
    }
}

// The two commands name the limits in opposite orders, so neither may depend on coming first. In
// the first, depth 3 is reached long before a million nodes; in the second, 3000 nodes run out
// before depth 30.
TEST(SearchLimits, NodesAndDepthEndAtWhicheverComesFirst) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    SearchOutput byDepth = session.search("position startpos", "go nodes 1000000 depth 3");
    ASSERT_TRUE(byDepth.complete);
    EXPECT_EQ(byDepth.infoLines.size(), 3u);
    SearchOutput byNodes = session.search("position startpos", "go depth 30 nodes 3000");
    ASSERT_TRUE(byNodes.complete);
    ASSERT_FALSE(byNodes.infoLines.empty());
    EXPECT_LT(byNodes.infoLines.size(), 30u);
    EXPECT_LE(nodesOf(byNodes.infoLines.back()), 3000 + NODE_LIMIT_OVERRUN);
}

// One info line is printed per iteration, so their number shows where the search ended. Mate in N
// allows 2N - 1 plies: 1 for mate 1 and 3 for mate 2, while mate 5 would allow 9 but for the depth
// of 2 beside it.
TEST(SearchLimits, AMateSearchEndsAtTheFirstMateOrAtItsDepth) {
    struct Case {
        std::string fen;
        std::string go;
        size_t iterations;
        std::string bestMove;
    };
    const Case cases[] = {
        // Back-rank mate in one.
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "go mate 1", 1, "a1a8"},
        // Nf6+ gxf6 Bxf7#: found in the first iteration, which ends the search.
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "go mate 2", 1,
         "d5f6"},
        // No mate: the search ends after 2 x 2 - 1 plies.
        {MIDDLEGAME, "go mate 2", 3, "c3d5"},
        // A smaller depth on the line holds.
        {MIDDLEGAME, "go mate 5 depth 2", 2, "c3d5"},
    };
    for (const Case& c : cases) {
        EngineSession session;
        ASSERT_TRUE(session.started);
        SearchOutput output = session.search("position fen " + c.fen, c.go);
        ASSERT_TRUE(output.complete) << c.go;
        // This has to be an assertion: back() below needs at least one line.
        ASSERT_EQ(output.infoLines.size(), c.iterations) << c.fen << " " << c.go;
        EXPECT_EQ(output.bestMove, c.bestMove) << c.fen << " " << c.go;
        // A mate found is reported as this centipawn figure; figureAfter returns text, so the
        // comparison is with a string.
        bool mates = figureAfter(output.infoLines.back(), "cp") == "32767";
        // Exactly the rows with another position must find a mate. A new row without a mate needs
        // this condition changed unless it uses MIDDLEGAME.
        EXPECT_EQ(mates, c.fen != MIDDLEGAME) << output.infoLines.back();
    }
}

TEST(SearchLimits, SearchmovesSearchesOnlyTheNamedLegalMoves) {
    struct Case {
        std::string go;
        std::vector<std::string> allowed;
    };
    // The move list may be ended by another keyword, as in the first row, or by the end of the
    // line, as in the second.
    const Case cases[] = {
        {"go searchmoves e2e4 d2d4 depth 5", {"e2e4", "d2d4"}},
        {"go depth 5 searchmoves g2g3 h2h4", {"g2g3", "h2h4"}},
        // e2e5 is no legal move and is skipped; so is a word that is none.
        {"go searchmoves e2e5 foo a2a3 depth 4", {"a2a3"}},
    };
    for (const Case& c : cases) {
        EngineSession session;
        ASSERT_TRUE(session.started);
        SearchOutput output = session.search("position startpos", c.go);
        ASSERT_TRUE(output.complete) << c.go;
        EXPECT_FALSE(output.infoLines.empty()) << c.go;
        auto allowed = [&](const std::string& move) {
            return std::find(c.allowed.begin(), c.allowed.end(), move) != c.allowed.end();
        };
        EXPECT_TRUE(allowed(output.bestMove)) << c.go << ": " << output.bestMove;
        // The restriction must hold in every iteration, not just for the final answer.
        for (const std::string& line : output.infoLines)
            EXPECT_TRUE(allowed(firstPvMove(line))) << c.go << ": " << line;
    }
}

// On this board e2 holds a bishop and e4 a white pawn, so e2e4 is illegal and the list comes out
// empty. That must count as no restriction, giving the same lines and move as a plain search in a
// separate process.
TEST(SearchLimits, SearchmovesWithoutALegalMoveSearchesEveryMove) {
    EngineSession plain, restricted;
    ASSERT_TRUE(plain.started && restricted.started);
    SearchOutput expected = plain.search("position fen " + KIWIPETE, "go depth 4");
    SearchOutput output =
        restricted.search("position fen " + KIWIPETE, "go searchmoves e2e4 depth 4");
    ASSERT_TRUE(expected.complete && output.complete);
    EXPECT_EQ(output.infoLines, expected.infoLines);
    EXPECT_EQ(output.bestMove, expected.bestMove);
}

TEST(SearchLimits, AnInfiniteBoundedSearchHoldsItsAnswerUntilStop) {
    for (const char* go : {"go infinite nodes 5000", "go infinite mate 1"}) {
        EngineSession session;
        ASSERT_TRUE(session.started);
        session.engine.writeLine("position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
        session.engine.writeLine(go);
        // Gives the search time to reach its bound. Without the pause, isready could be answered
        // before a wrongly early bestmove was printed, and the check below would miss it.
        std::this_thread::sleep_for(300ms);
        session.engine.writeLine("isready");
        // This also consumes the readyok line, which readSearch would report as a malformed info
        // line. Info lines printed before it are consumed too, so only the move is checked after
        // stop.
        auto held = session.engine.readUntil("readyok\n");
        ASSERT_TRUE(held) << go;
        EXPECT_EQ(held->find("bestmove"), std::string::npos) << go;
        session.engine.writeLine("stop");
        SearchOutput output = session.readSearch();
        ASSERT_TRUE(output.complete) << go;
        EXPECT_EQ(output.bestMove, "a1a8") << go;
    }
}

// The rows cover zero, negative, non-numeric and missing values.
TEST(SearchLimits, NoValueOfNodesOrMateLeavesTheSearchWithoutAnAnswer) {
    // Values that set no limit leave the search to its other limits.
    for (const char* go : {"go nodes 0 depth 2", "go nodes -5 depth 2", "go mate abc depth 2",
                           "go mate -1 depth 2", "go depth 2 nodes", "go depth 2 mate"}) {
        EngineSession session;
        ASSERT_TRUE(session.started);
        SearchOutput output = session.search("position startpos", go);
        ASSERT_TRUE(output.complete) << go;
        // Exactly two iterations show that the bad value neither ended the search early nor
        // cancelled the depth beside it.
        EXPECT_EQ(output.infoLines.size(), 2u) << go;
    }
    // The smallest limits still give a move.
    for (const char* go : {"go nodes 1", "go mate 1"}) {
        // A limit of one node must still let the first iteration finish, so that there is a
        // variation to take the move from; b1c3 is also the answer at depth 1.
        EngineSession session;
        ASSERT_TRUE(session.started);
        SearchOutput output = session.search("position startpos", go);
        ASSERT_TRUE(output.complete) << go;
        EXPECT_EQ(output.infoLines.size(), 1u) << go;
        EXPECT_EQ(output.bestMove, "b1c3") << go;
    }
}

} // namespace
