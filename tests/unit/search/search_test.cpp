// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "search/tree_search.h"
#include "unit/test_support.h"

namespace {

// Pins down the tree search by exact scores, moves, node counts and table entries. A test either
// runs a whole search through the helper, which advances the table generation first, or calls one
// node function directly with a chosen window, depth and ply. Both ways share the global
// searchContext and the transposition table, which the base fixture resets before each test but
// not between the cases inside one. Depths given to the node functions count eighths of a ply, so
// 24 is three plies, while the helper takes whole iterations. The root move sort is tested without
// that state.
class SearchTest : public FreshEngineTest {
  protected:
    // As the go command runs a search, without info lines.
    SearchResult search(const std::string& fen, int depth) {
        Position pos = positionFrom(fen);
        ttAdvanceGeneration();
        return findBestMove(pos, {depth, -1});
    }
    static uint64_t allNodes() { return searchContext->nodes + searchContext->quiescenceNodes; }
};

// Figures of iteration 5 that an independent build of the same search printed.
// After a change that is meant to change the search (its commit says
// "Bench: N"), regenerate them from the depth 5 info line (nodes, score) and
// the bestmove line of a fresh engine per position:
//   printf 'position fen <FEN>\ngo depth 5\n' | build/korvane
TEST_F(SearchTest, MatchesKnownNodeCountsScoresAndMoves) {
    struct Case {
        const char* fen;
        uint64_t nodes;
        int score;
        const char* move;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2180, -4, "b1c3"},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 16721, 20, "e2a6"},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6555, 11, "b4f4"},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 6619, -485, "c4c5"},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4131, 559, "d7c8r"},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3986, 124,
         "c3d5"},
    };
    for (const Case& c : cases) {
        // Entries left by the previous position would change the node count of the next. The
        // counts are per position, not running totals: the third figure, 6555, is below the
        // second, 16721.
        resetSearchState();
        SearchResult result = search(c.fen, 5);
        EXPECT_EQ(allNodes(), c.nodes) << c.fen;
        EXPECT_EQ(result.score, c.score) << c.fen;
        EXPECT_EQ(moveToText(result.move), c.move) << c.fen;
    }
}

// With no iteration run, the move comes from the scores given to the root moves beforehand. Those
// come from quiescence, so only its counter rises, and the score above 100 already includes the
// queen won on d5.
TEST_F(SearchTest, WithoutIterationsReturnsTheBestPreScoredMove) {
    SearchResult result = search("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", 0);
    EXPECT_EQ(moveToText(result.move), "e4d5");
    EXPECT_GT(result.score, 100);
    EXPECT_EQ(searchContext->nodes, 0u);
    EXPECT_GT(searchContext->quiescenceNodes, 0u);
}

TEST_F(SearchTest, FindsAMateInOne) {
    SearchResult result =
        search("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 3);
    EXPECT_EQ(moveToText(result.move), "h5f7");
    // The mate score carries no deduction for the distance to mate.
    EXPECT_EQ(result.score, MATE_SCORE);
}

TEST_F(SearchTest, WithoutALegalMoveReturnsNoMove) {
    SearchResult stalemate = search("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 4);
    // Move 0 stands for both endings, so only the score tells them apart: 0 for stalemate,
    // -MATE_SCORE for mate.
    EXPECT_EQ(stalemate.move, 0);
    EXPECT_EQ(stalemate.score, 0);
    SearchResult mate = search("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 4);
    EXPECT_EQ(mate.move, 0);
    EXPECT_EQ(mate.score, -MATE_SCORE);
}

TEST_F(SearchTest, DrawRulesComeBeforeMateAndStandPat) {
    SearchContext& context = *searchContext;
    // Stand pat at or above beta: the evaluation, after one node.
    Position start = positionFrom("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(quiescence(start, context, -MATE_SCORE, -1000, 0, 1), 20);
    EXPECT_EQ(context.quiescenceNodes, 1u);
    Position fifty = positionFrom("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 100 60");
    // The same placement scored 20 above; with the halfmove clock at 100 the draw score 0 replaces
    // it, although 0 is also above beta.
    EXPECT_EQ(quiescence(fifty, context, -MATE_SCORE, -1000, 0, 1), 0);

    Position mated = positionFrom("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    // The calls above have already counted nodes, so the counter restarts to show that a mated
    // node counts as one.
    context.quiescenceNodes = 0;
    EXPECT_EQ(searchInCheck(mated, context, -MATE_SCORE, MATE_SCORE, 0, 1), -MATE_SCORE);
    EXPECT_EQ(context.quiescenceNodes, 1u);
    Position matedAtFifty = positionFrom("7k/6Q1/6K1/8/8/8/8/8 b - - 100 80");
    EXPECT_EQ(searchInCheck(matedAtFifty, context, -MATE_SCORE, MATE_SCORE, 0, 1), 0);
    EXPECT_EQ(zeroWindowSearch(matedAtFifty, context, 1, 8, 1, false, true), 0);
    // The same position four plies back within the reversible stretch.
    Position repeated = positionFrom("7k/6Q1/6K1/8/8/8/8/8 b - - 4 80");
    // With four keys in the history, the position four plies back is at index 4 - 4 = 0. A
    // halfmove clock of 4 just reaches it and gives a draw; a clock of 3 stops at index 1, so the
    // mate counts again.
    repeated.keyHistory[0] = repeated.key;
    repeated.historyCount = 4;
    EXPECT_EQ(searchInCheck(repeated, context, -MATE_SCORE, MATE_SCORE, 0, 1), 0);
    repeated.halfmoveClock = 3;
    EXPECT_EQ(searchInCheck(repeated, context, -MATE_SCORE, MATE_SCORE, 0, 1), -MATE_SCORE);
}

TEST_F(SearchTest, ZeroWindowNodesCutOnAStoredBoundDeepEnoughAndOnTheRightSide) {
    struct Case {
        int beta, depth;
        bool cuts;
    };
    // The stored entry says "at most 50", searched three plies deep. Against beta 60 that proves a
    // fail low, so the node cuts. Against beta 40 it proves nothing, and a request of 32, four
    // plies, is deeper than the entry.
    const Case cases[] = {{60, 24, true}, {40, 24, false}, {60, 32, false}};
    SearchContext& context = *searchContext;
    Position pos = positionFrom("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    for (const Case& c : cases) {
        resetSearchState();
        // The store must follow the reset, which would otherwise wipe the entry under test.
        ttStore(pos.key, 50, 0, 24, UPPER_BOUND);
        context.nodes = context.quiescenceNodes = 0;
        int score = zeroWindowSearch(pos, context, c.beta, c.depth, 1, false, false);
        EXPECT_EQ(context.nodes == 1 && context.quiescenceNodes == 0, c.cuts) << c.beta;
        if (c.cuts) {
            EXPECT_EQ(score, 50);
        }
    }
}

// White is so far ahead that passing the move still holds beta 0, shown by a single quiescence
// node below this one. The entry has no move, since a pass is not one, and its depth is 0 instead
// of the two plies requested, so it cannot pass for a full search of that depth.
TEST_F(SearchTest, ASuccessfulNullMoveAtTwoPliesStoresALowerBoundOfDepthZero) {
    SearchContext& context = *searchContext;
    Position pos = positionFrom("4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1");
    int score = zeroWindowSearch(pos, context, 0, 16, 1, false, false);
    EXPECT_GE(score, 0);
    EXPECT_EQ(context.nodes, 1u);
    EXPECT_EQ(context.quiescenceNodes, 1u);
    const TranspositionEntry* entry = ttProbe(pos.key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, score);
    EXPECT_EQ(entry->depth, 0);
    EXPECT_EQ(entry->move, 0);
    EXPECT_EQ(ttBound(*entry), LOWER_BOUND);
}

// White has no capture here. Each quiet move is credited with the evaluation plus 250, which stays
// below beta at plus 300, so none is played and that sum becomes the score. A move is stored all
// the same. The figures are relative to evaluate, so retuning the evaluation leaves them valid,
// but changing the margin does not.
TEST_F(SearchTest, QuietMovesThatCannotReachBetaAreNotSearched) {
    SearchContext& context = *searchContext;
    Position pos = positionFrom("k7/7p/8/8/7N/8/8/7K w - - 0 1");
    EvalInfo info;
    int eval = evaluate(pos, info);
    int score = zeroWindowSearch(pos, context, eval + 300, 8, 1, false, false);
    EXPECT_EQ(score, eval + 250);
    EXPECT_EQ(context.nodes, 1u);
    EXPECT_EQ(context.quiescenceNodes, 0u);
    const TranspositionEntry* entry = ttProbe(pos.key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, eval + 250);
    EXPECT_EQ(moveToText(entry->move), "h4g6");
    EXPECT_EQ(entry->depth, 1);
    EXPECT_EQ(ttBound(*entry), UPPER_BOUND);
}

TEST_F(SearchTest, APrincipalVariationNodeBelowOnePlyIsAQuiescenceCall) {
    SearchContext& context = *searchContext;
    Position pos =
        positionFrom("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    int quiet = quiescence(pos, context, -100, 100, 0, 1);
    uint64_t quiescenceNodes = context.quiescenceNodes;
    EXPECT_EQ(pvSearch(pos, context, -100, 100, 0, 1, false), quiet);
    EXPECT_EQ(context.nodes, 0u);
    // The second walk must repeat the first node for node, so the direct call may leave nothing
    // behind that shortens it.
    EXPECT_EQ(context.quiescenceNodes, 2 * quiescenceNodes);
}

TEST_F(SearchTest, AtThePlyLimitEverySearchReturnsTheStaticEvaluation) {
    SearchContext& context = *searchContext;
    // White to move can take a queen for nothing.
    Position pos = positionFrom("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    EvalInfo info;
    int eval = evaluate(pos, info);
    EXPECT_EQ(quiescence(pos, context, -MATE_SCORE, MATE_SCORE, 0, MAX_PLY), eval);
    EXPECT_EQ(zeroWindowSearch(pos, context, 1, 64, MAX_PLY, false, false), eval);
    EXPECT_EQ(pvSearch(pos, context, -MATE_SCORE, MATE_SCORE, 64, MAX_PLY, false), eval);
    // One node comes from the quiescence call and two from the others: at the limit the main
    // searches return by themselves, without dropping into quiescence, whatever depth remains.
    EXPECT_EQ(context.quiescenceNodes, 1u);
    EXPECT_EQ(context.nodes, 2u);
    // One ply earlier the capture on d5 is still tried, which shows that the limit alone held the
    // scores above to the evaluation.
    EXPECT_GT(quiescence(pos, context, -MATE_SCORE, MATE_SCORE, 0, MAX_PLY - 1), eval + 500);
}

// Moves 2 and 4 tie at 9, and 1 and 3 tie at 5; each pair keeps its order. Both arrays are
// permuted together, so a score stays with its move.
TEST(SortRootMoves, IsStableAndHighestFirst) {
    Move moves[] = {1, 2, 3, 4, 5};
    int32_t scores[] = {5, 9, 5, 9, 7};
    sortRootMoves(moves, scores, 5);
    EXPECT_EQ(std::vector<Move>(moves, moves + 5), (std::vector<Move>{2, 4, 5, 1, 3}));
    EXPECT_EQ(std::vector<int32_t>(scores, scores + 5), (std::vector<int32_t>{9, 9, 7, 5, 5}));
}

} // namespace
