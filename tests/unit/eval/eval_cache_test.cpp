// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "eval/eval_cache.h"
#include "eval/pawns.h"
#include "unit/test_support.h"

namespace {

void expectSameAsEvaluate(const Position& pos) {
    EvalInfo expected{}, cached{};
    const int score = evaluate(pos, expected);
    EXPECT_EQ(evaluateCached(pos, cached), score) << pos.key;
    EXPECT_EQ(cached.phaseWeight[WHITE], expected.phaseWeight[WHITE]);
    EXPECT_EQ(cached.phaseWeight[BLACK], expected.phaseWeight[BLACK]);
    EXPECT_EQ(cached.kingDanger[WHITE], expected.kingDanger[WHITE]);
    EXPECT_EQ(cached.kingDanger[BLACK], expected.kingDanger[BLACK]);
}

// Every position two plies from the published perft positions, met twice:
// the first time fills the cache, the second answers from it.
TEST(EvalCache, AnswersAsTheEvaluationDoes) {
    clearPawnTable();
    clearEvalCache();
    for (int round = 0; round < 2; ++round) {
        for (const char* fen : PERFT_FENS) {
            Position pos = positionFrom(fen);
            for (Move first : legalMoves(pos)) {
                UndoInfo undo;
                makeMove(pos, first, undo);
                expectSameAsEvaluate(pos);
                for (Move second : legalMoves(pos)) {
                    UndoInfo reply;
                    makeMove(pos, second, reply);
                    expectSameAsEvaluate(pos);
                    unmakeMove(pos, second, reply);
                }
                unmakeMove(pos, first, undo);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// A position without pawns scores by the state of the pawn table's slot 0,
// which the cache cannot see in the key: each answer is found again, but only
// in the state of the pawn table it was computed in.
TEST(EvalCache, PawnlessPositionFollowsThePawnTable) {
    clearPawnTable();
    clearEvalCache();
    const Position pos = positionFrom("4k3/8/8/8/8/8/8/R5K1 w - - 0 1");
    EvalInfo info{};
    EXPECT_EQ(evaluateCached(pos, info), 540);
    EXPECT_EQ(evaluateCached(pos, info), 540);
    // Some pawn structure whose key falls into slot 0 replaces it.
    Position replacing = positionFrom("4k3/8/8/8/8/8/3P4/R5K1 w - - 0 1");
    replacing.pawnKey = PAWN_TABLE_SIZE;
    evaluate(replacing, info);
    EXPECT_EQ(evaluateCached(pos, info), 543);
    EXPECT_EQ(evaluateCached(pos, info), 543);
    clearPawnTable();
    EXPECT_EQ(evaluateCached(pos, info), 540);
}

} // namespace
