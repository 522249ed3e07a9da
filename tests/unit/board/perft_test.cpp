// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/perft.h"
#include "unit/test_support.h"

namespace {

// The published counts of the six positions; build/korvane-tools perft "<FEN>"
// <depth> prints one, tools/perft-check.sh checks the deeper ones.
TEST(Perft, PublishedCountsAtShallowDepths) {
    const std::vector<std::vector<uint64_t>> counts = {
        {20, 400, 8902, 197281}, {48, 2039, 97862, 4085603}, {14, 191, 2812, 43238, 674624},
        {6, 264, 9467, 422333},  {44, 1486, 62379, 2103487}, {46, 2079, 89890, 3894594},
    };
    for (int i = 0; i < 6; ++i) {
        Position pos = positionFrom(PERFT_FENS[i]);
        const Position before = pos;
        for (size_t depth = 1; depth <= counts[i].size(); ++depth)
            EXPECT_EQ(perft(pos, static_cast<int>(depth)), counts[i][depth - 1])
                << PERFT_FENS[i] << " depth " << depth;
        EXPECT_TRUE(samePosition(pos, before));
    }
}

// The legal moves the slow way: every candidate made, tested and unmade.
std::vector<Move> legalByMaking(Position& pos, const Move* candidates, int count) {
    std::vector<Move> legal;
    for (int i = 0; i < count; ++i) {
        UndoInfo undo;
        makeMove(pos, candidates[i], undo);
        if (!leftInCheck(pos)) legal.push_back(candidates[i]);
        unmakeMove(pos, candidates[i], undo);
    }
    return legal;
}

void expectSameMoveSets(std::vector<Move> a, std::vector<Move> b, const Position& pos) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "position key " << pos.key;
}

// At every node: the kept fields equal a fresh count, the legal list equals
// the make-and-test filter of the candidates (order included), evasions are
// exactly the legal replies to a check, a check and the new key are foreseen
// before the move is made, and unmake restores every field.
uint64_t walk(Position& pos, int depth) {
    const DerivedFields derived = deriveFields(pos);
    EXPECT_EQ(pos.key, derived.key);
    EXPECT_EQ(pos.pawnKey, derived.pawnKey);
    EXPECT_EQ(pos.openingScore, derived.openingScore);
    EXPECT_EQ(pos.endgameScore, derived.endgameScore);
    if (depth == 0) return 1;

    const std::vector<Move> legal = legalMoves(pos);
    Move candidates[2 * MAX_MOVES];
    int16_t scores[MAX_MOVES];
    int count = generateQuiets(pos, candidates);
    count += generateCaptures(pos, candidates + count, scores);
    if (inCheck(pos)) {
        Move evasions[MAX_MOVES];
        const int evasionCount = generateEvasions(pos, evasions);
        EXPECT_EQ(legal, std::vector<Move>(evasions, evasions + evasionCount));
        std::vector<Move> replies;
        for (Move move : legalByMaking(pos, candidates, count))
            if (moveKind(move) != MOVE_CASTLE) replies.push_back(move);
        expectSameMoveSets(legal, replies, pos);
    } else {
        EXPECT_EQ(legal, legalByMaking(pos, candidates, count));
    }

    uint64_t leaves = 0;
    for (Move move : legal) {
        const Position before = pos;
        UndoInfo undo;
        makeMove(pos, move, undo);
        EXPECT_EQ(givesCheck(before, move), inCheck(pos)) << moveToText(move);
        EXPECT_EQ(keyAfterMove(before, move), pos.key) << moveToText(move);
        EXPECT_EQ(pos.historyCount, before.historyCount + 1);
        EXPECT_EQ(pos.keyHistory[before.historyCount], before.key);
        leaves += walk(pos, depth - 1);
        unmakeMove(pos, move, undo);
        EXPECT_TRUE(samePosition(pos, before)) << moveToText(move);
        if (::testing::Test::HasFailure()) return leaves;
    }
    return leaves;
}

TEST(Perft, TreeWalkKeepsEveryFieldExact) {
    const int depths[6] = {3, 3, 4, 3, 3, 3};
    const uint64_t leaves[6] = {8902, 97862, 43238, 9467, 62379, 89890};
    for (int i = 0; i < 6; ++i) {
        Position pos = positionFrom(PERFT_FENS[i]);
        EXPECT_EQ(walk(pos, depths[i]), leaves[i]) << PERFT_FENS[i];
    }
}

} // namespace
