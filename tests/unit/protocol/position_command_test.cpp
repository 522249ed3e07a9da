// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "protocol/protocol.h"
#include "unit/test_support.h"

namespace {

// The en passant field names the square the last double push passed over, since epSquare is among
// the fields compared.
const std::string AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
const std::string AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";

// The game state of the current position equals that of the FEN; the key
// history is checked by the callers.
void expectCurrentPosition(const std::string& fen, const std::string& context) {
    // The expected fields come from reading the FEN and not from playing moves, so a key or score
    // that went wrong along the move list shows up as a difference.
    Position expected = positionFrom(fen);
    const Position& actual = currentPosition;
    EXPECT_EQ(actual.key, expected.key) << context;
    EXPECT_EQ(actual.pawnKey, expected.pawnKey) << context;
    // Copied into vectors so that the 64 squares are compared by content; the bare arrays would
    // compare as addresses.
    EXPECT_EQ(std::vector<int32_t>(actual.board, actual.board + 64),
              std::vector<int32_t>(expected.board, expected.board + 64))
        << context;
    EXPECT_EQ(actual.sideToMove, expected.sideToMove) << context;
    EXPECT_EQ(actual.castlingRights, expected.castlingRights) << context;
    EXPECT_EQ(actual.epSquare, expected.epSquare) << context;
    EXPECT_EQ(actual.halfmoveClock, expected.halfmoveClock) << context;
    EXPECT_EQ(actual.openingScore, expected.openingScore) << context;
    EXPECT_EQ(actual.endgameScore, expected.endgameScore) << context;
}

struct Case {
    std::string command;
    std::string fen;
    // Number of keys kept since the last irreversible move. A FEN cannot express it, so each case
    // states it separately.
    int historyCount;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Puts a position with two bare kings on the board first. A command that is wrongly
        // ignored then leaves that position behind and fails, instead of passing on the result of
        // the case before.
        executeCommandLine("position fen 8/8/8/8/8/8/8/K6k w - - 0 1");
        executeCommandLine(c.command);
        expectCurrentPosition(c.fen, c.command);
        EXPECT_EQ(currentPosition.historyCount, c.historyCount) << c.command;
    }
}

TEST(PositionCommand, ReadsTheGrammar) {
    // The word after "position" is taken as the source whatever it says, and anything but "fen"
    // means the start position. So in "position moves e2e4" the word "moves" is used up as the
    // source and no move is played, while "foo" after startpos is skipped.
    expectCases({
        {"position startpos", START_FEN, 0},
        {"position startpos moves", START_FEN, 0},
        {"position", START_FEN, 0},
        {"position moves e2e4", START_FEN, 0},
        {"position startpos foo moves e2e4", AFTER_E4, 0},
        {"position anything moves e2e4", AFTER_E4, 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 3 9", "4k3/8/8/8/8/8/8/4K2R w K - 3 9", 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 3 9 moves h1h2", "4k3/8/8/8/8/8/7R/4K3 b - - 4 9",
         1},
        // A FEN without its counters is followed directly by the moves.
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K - moves h1h2", "4k3/8/8/8/8/8/7R/4K3 b - - 1 1", 1},
        // Castling is written as the king's move and empties the key history.
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 3 9 moves e1g1", "4k3/8/8/8/8/8/8/5RK1 b - - 0 9",
         0},
    });
}

TEST(PositionCommand, KeepsTheKeysSinceTheLastIrreversibleMove) {
    // Both pawn moves empty the history; the knight move is reversible and stores the key of the
    // position it leaves. One key remains, that of the position after e7e5.
    executeCommandLine("position startpos moves e2e4 e7e5 g1f3");
    expectCurrentPosition("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
                          "after g1f3");
    // Stops the test before entry 0 is read if nothing was stored.
    ASSERT_EQ(currentPosition.historyCount, 1);
    EXPECT_EQ(currentPosition.keyHistory[0], positionFrom(AFTER_E4_E5).key);
}

TEST(PositionCommand, ReadsPromotionLetters) {
    // White's pawn stands one step from promotion and e8 is empty. A promotion is a pawn move, so
    // the halfmove clock and the key history are at 0 in every case.
    const std::string setUp = "position fen k7/4P3/8/8/8/8/8/4K3 w - - 0 1 moves ";
    expectCases({
        {setUp + "e7e8q", "k3Q3/8/8/8/8/8/8/4K3 b - - 0 1", 0},
        {setUp + "e7e8Q", "k3Q3/8/8/8/8/8/8/4K3 b - - 0 1", 0},
        {setUp + "e7e8r", "k3R3/8/8/8/8/8/8/4K3 b - - 0 1", 0},
        {setUp + "e7e8B", "k3B3/8/8/8/8/8/8/4K3 b - - 0 1", 0},
        // Any other letter is a knight, and so is the first promotion listed
        // for a text without a letter.
        {setUp + "e7e8k", "k3N3/8/8/8/8/8/8/4K3 b - - 0 1", 0},
        {setUp + "e7e8", "k3N3/8/8/8/8/8/8/4K3 b - - 0 1", 0},
    });
}

TEST(PositionCommand, EndsTheMoveListAtATextThatNamesNoLegalMove) {
    std::vector<Case> cases;
    // Each text is followed by g1f3, which would be legal, so the case also fails if the list is
    // resumed after the bad text. In "g1f3q" the squares are fine, but the letter asks for a
    // promotion that a knight move does not have. "e1g1" fails because the bishop and knight still
    // stand between king and rook.
    for (const char* bad : {"e1e1", "e2e9", "i2i4", "e0e1", "E2E4", "e2", "e2e", "e4e5", "e2e4x",
                            "g1f3q", "a8a8", "e1g1"})
        cases.push_back(
            {std::string("position startpos moves e2e4 e7e5 ") + bad + " g1f3", AFTER_E4_E5, 0});
    // Characters after the fifth are not read.
    cases.push_back({"position startpos moves e2e4extra", AFTER_E4, 0});
    expectCases(cases);
}

TEST(PositionCommand, RefusedFenKeepsThePosition) {
    // A missing FEN, a board of four ranks, and a board with no side to move. The second carries
    // g1f3, legal in the position that is kept, so a refusal has to drop the moves as well.
    for (const char* refused : {"position fen", "position fen 8/8/8/8 w - - 0 1 moves g1f3",
                                "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"}) {
        // Set up again for each text, so that a change made by one refused command cannot affect
        // the next check.
        executeCommandLine("position startpos moves e2e4 e7e5");
        executeCommandLine(refused);
        expectCurrentPosition(AFTER_E4_E5, refused);
        EXPECT_EQ(currentPosition.historyCount, 0) << refused;
    }
}

TEST(PositionCommand, PlaysALongListOfReversibleMoves) {
    std::string command = "position startpos moves";
    // Four plies bring both knights home, so 300 rounds are 1200 reversible plies in which nothing
    // empties the key history.
    for (int i = 0; i < 300; ++i) command += " g1f3 g8f6 f3g1 f6g8";
    executeCommandLine(command);
    // Only the key is compared: the pieces, side to move and castling rights are those of the
    // start, but the move counters are not.
    EXPECT_EQ(currentPosition.key, positionFrom(START_FEN).key);
    // These two bounds keep the index below inside the array: the history must neither be empty
    // nor have grown past its capacity.
    ASSERT_GT(currentPosition.historyCount, 0);
    ASSERT_LE(currentPosition.historyCount, KEY_HISTORY_SIZE);
    // The latest entry is the position before the last move.
    EXPECT_EQ(currentPosition.keyHistory[currentPosition.historyCount - 1],
              positionFrom("rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1").key);
}

} // namespace
