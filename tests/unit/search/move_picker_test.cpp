// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "search/history.h"
#include "search/move_picker.h"
#include "unit/test_support.h"

namespace {

std::vector<std::string> pickAll(MovePicker& picker) {
    std::vector<std::string> texts;
    for (Move move; (move = nextMove(picker)) != 0;) texts.push_back(moveToText(move));
    return texts;
}

class MovePickerTest : public testing::Test {
  protected:
    void SetUp() override { clearHistoryTable(); }
};

TEST(SelectBest, TakesTheEarliestOfTheBestAndLeavesTheSwapsForLaterTies) {
    Move moves[] = {1, 2, 3, 4, 0};
    int16_t scores[] = {1, 2, 1, 2, 0};
    int next = 0;
    std::vector<Move> order;
    for (Move move; (move = selectBest(moves, scores, 4, next)) != 0;) order.push_back(move);
    // A stable sort would give 2 4 1 3; the swaps of the first two picks put
    // move 1 behind move 3.
    EXPECT_EQ(order, (std::vector<Move>{2, 4, 3, 1}));
    EXPECT_EQ(next, 5);
}

TEST_F(MovePickerTest, CapturesComeByVictimThenAttackerWithQueenPromotionsFirst) {
    struct Case {
        const char* fen;
        std::vector<std::string> firstMoves;
    };
    const Case cases[] = {
        // Both queen promotions score 500; d8 is generated first. (The rook
        // on e1 makes the push to e8 safe.)
        {"3r3k/4P3/8/8/8/8/8/K3R3 w - - 0 1", {"e7d8q", "e7e8q"}},
        // Queen takes rook (395), pawn takes knight (199), knight takes knight
        // (198); of the two knight captures, the swaps of the first picks have
        // put the one generated second ahead.
        {"7k/r7/8/8/2n5/Q2P1n2/3N4/K7 w - - 0 1", {"a3a7", "d3c4", "d2f3", "d2c4"}},
    };
    for (const Case& c : cases) {
        Position pos = positionFrom(c.fen);
        MovePicker picker;
        initMovePicker(picker, pos, 0, 0, 0, true);
        std::vector<std::string> all = pickAll(picker);
        all.resize(c.firstMoves.size());
        EXPECT_EQ(all, c.firstMoves) << c.fen;
    }
}

// Hash move, safe captures, killers, quiet moves by history, losing captures:
// every pseudo-legal move exactly once.
TEST_F(MovePickerTest, HandsOutEachMoveOnceInStageOrder) {
    Position pos = positionFrom("4k3/5p2/8/3n3Q/4P3/8/8/1N2K3 w - - 0 1");
    Move hash = legalMove(pos, "b1c3");
    Move killer1 = legalMove(pos, "e1d2");
    Move killer2 = legalMove(pos, "b1a3");
    historyTable[pos.board[textToSquare('h', '5')]][textToSquare('h', '7')] = 100;
    historyTable[pos.board[textToSquare('e', '1')]][textToSquare('f', '1')] = 50;
    MovePicker picker;
    initMovePicker(picker, pos, hash, killer1, killer2, true);
    std::vector<std::string> all = pickAll(picker);

    ASSERT_EQ(all.size(), 27u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 7),
              (std::vector<std::string>{"b1c3", "e4d5", "h5d5", "e1d2", "b1a3", "h5h7", "e1f1"}));
    // Queen takes the pawn that the king defends: put off to the end.
    EXPECT_EQ(all.back(), "h5f7");
    std::vector<std::string> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

// Against a plain selectRanked over the scored quiet list, with ties, zeros
// and losing captures held back meanwhile.
TEST_F(MovePickerTest, QuietMovesComeAsAScanOfTheWholeListPicksThem) {
    for (const char* fen :
         {"4k3/5p2/8/3n3Q/4P3/8/8/1N2K3 w - - 0 1",
          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"}) {
        clearHistoryTable();
        Position pos = positionFrom(fen);
        Move quiets[MAX_MOVES + 1];
        int16_t scores[MAX_MOVES + 1];
        const int count = generateQuiets(pos, quiets);
        auto entry = [&](Move move) -> int32_t& {
            return historyTable[pos.board[moveFrom(move)]][moveTo(move)];
        };
        for (int i = 0; i < count; ++i) entry(quiets[i]) = i * 7 % 5 * 10;
        int ranked = 0;
        for (int i = 0; i < count; ++i) {
            scores[i] = static_cast<int16_t>(entry(quiets[i]));
            ranked += scores[i] > 0;
        }
        quiets[count] = 0;
        scores[count] = 0;
        std::vector<std::string> expected;
        for (int next = 0; next < count;)
            expected.push_back(moveToText(selectRanked(quiets, scores, count, next, ranked)));

        MovePicker picker;
        initMovePicker(picker, pos, 0, 0, 0, true);
        std::vector<std::string> picked;
        for (Move move; (move = nextMove(picker)) != 0;)
            if (picker.stage == STAGE_QUIETS) picked.push_back(moveToText(move));
        EXPECT_EQ(picked, expected) << fen;
    }
}

TEST_F(MovePickerTest, SkipsKillersThatAreTheHashMoveCapturesOrUnplayable) {
    Position pos = positionFrom("4k3/5p2/8/3n3Q/4P3/8/8/1N2K3 w - - 0 1");
    Move hash = legalMove(pos, "b1c3");
    Move capture = legalMove(pos, "e4d5");
    Move blackMove = makeMoveCode(4, 12); // Ke8-e7 is not White's
    MovePicker picker;
    initMovePicker(picker, pos, hash, hash, capture, true);
    std::vector<std::string> all = pickAll(picker);
    EXPECT_EQ(std::count(all.begin(), all.end(), "b1c3"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "e4d5"), 1);
    EXPECT_EQ(all[1], "e4d5");
    EXPECT_EQ(all.size(), 27u);

    initMovePicker(picker, pos, 0, blackMove, 0, false);
    all = pickAll(picker);
    EXPECT_EQ(std::count(all.begin(), all.end(), "e8e7"), 0);
    // Without the full quiet generator there is no pawn push.
    EXPECT_EQ(std::count(all.begin(), all.end(), "e4e5"), 0);
}

TEST_F(MovePickerTest, ScoresEvasionsByWhatTheyCapture) {
    struct Case {
        const char* fen;
        std::vector<std::pair<std::string, int>> scored;
    };
    const Case cases[] = {
        // The pawn that just gave check can be taken en passant or by the king.
        {"4k3/8/8/3pP3/4K3/8/8/8 w - d6 0 1", {{"e5d6", 99}, {"e4d5", 94}, {"e4f3", 0}}},
        // Only the queen promotion of a capturing pawn is scored.
        {"7r/6P1/8/8/8/8/8/k6K w - - 0 1",
         {{"g7h8q", 500}, {"g7h8n", 0}, {"g7h8r", 0}, {"h1g2", 0}}},
        // A pawn takes the checking knight: 200 - 1.
        {"4k3/8/8/8/8/3n4/2P5/4K3 w - - 0 1", {{"c2d3", 199}, {"e1f1", 0}}},
        // A queen takes the checker on a diagonal; a promotion that blocks
        // captures nothing and is not scored.
        {"K6r/3P4/8/4Q3/8/8/8/7k w - - 0 1",
         {{"e5h8", 395}, {"e5e8", 0}, {"d7d8q", 0}, {"d7d8n", 0}, {"a8a7", 0}}},
    };
    for (const Case& c : cases) {
        Position pos = positionFrom(c.fen);
        MovePicker picker;
        initEvasionPicker(picker, pos);
        for (const auto& [text, score] : c.scored) {
            int index = -1;
            for (int i = 0; i < picker.count; ++i)
                if (moveToText(picker.moves[i]) == text) index = i;
            ASSERT_NE(index, -1) << c.fen << " " << text;
            EXPECT_EQ(picker.scores[index], score) << c.fen << " " << text;
        }
        EXPECT_EQ(picker.ranked, std::count_if(picker.scores, picker.scores + picker.count,
                                               [](int16_t score) { return score > 0; }))
            << c.fen;
    }
}

TEST_F(MovePickerTest, EvasionsEndWithTheZeroEntry) {
    Position pos = positionFrom("4k3/8/8/3pP3/4K3/8/8/8 w - d6 0 1");
    MovePicker picker;
    initEvasionPicker(picker, pos);
    std::vector<std::string> all = pickAll(picker);
    EXPECT_EQ(static_cast<int>(all.size()), picker.count);
    EXPECT_EQ(all[0], "e5d6");
    EXPECT_EQ(nextMove(picker), 0);
}

TEST(History, CutoffBonusesAreHalvedAtTheTopOfTheScale) {
    clearHistoryTable();
    addHistoryBonus(6, 20, 9);
    EXPECT_EQ(historyTable[6][20], 9);
    historyTable[6][20] = 32757;
    addHistoryBonus(6, 20, 9);
    EXPECT_EQ(historyTable[6][20], 32766);
    historyTable[6][20] = 32760;
    addHistoryBonus(6, 20, 9);
    EXPECT_EQ(historyTable[6][20], 16384);
}

TEST(Killers, ANewKillerPushesTheFirstToTheSecondSlot) {
    static SearchContext context{};
    Move a = makeMoveCode(52, 36), b = makeMoveCode(62, 45),
         castle = makeMoveCode(60, 62, MOVE_CASTLE);
    recordKiller(context, 3, a);
    recordKiller(context, 3, b);
    EXPECT_EQ(context.killers[3][0], b);
    EXPECT_EQ(context.killers[3][1], a);
    // The first killer again, a promotion and an en-passant capture change nothing.
    recordKiller(context, 3, b);
    recordKiller(context, 3, makePromotionMove(12, 4, 0x3000));
    recordKiller(context, 3, makeMoveCode(28, 19, MOVE_EN_PASSANT));
    EXPECT_EQ(context.killers[3][0], b);
    EXPECT_EQ(context.killers[3][1], a);
    recordKiller(context, 3, castle);
    EXPECT_EQ(context.killers[3][0], castle);
    EXPECT_EQ(context.killers[3][1], b);
    EXPECT_EQ(context.killers[2][0], 0);
}

} // namespace
