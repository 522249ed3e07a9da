// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit/test_support.h"

namespace {

std::string capturesText(const char* fen) {
    const Position pos = positionFrom(fen);
    Move moves[MAX_MOVES];
    int16_t scores[MAX_MOVES];
    const int count = generateCaptures(pos, moves, scores);
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Each resets the halfmove clock, which the quiescence search relies on.
        EXPECT_TRUE(pos.board[moveTo(moves[i])] != 0 ||
                    pieceType(pos.board[moveFrom(moves[i])]) == PAWN)
            << fen;
        if (i) text += ' ';
        text += moveToText(moves[i]) + ":" + std::to_string(scores[i]);
    }
    return text;
}

std::string quietsText(const char* fen) {
    const Position pos = positionFrom(fen);
    Move moves[MAX_MOVES];
    return movesText(moves, generateQuiets(pos, moves));
}

std::string evasionsText(const char* fen) {
    const Position pos = positionFrom(fen);
    EXPECT_TRUE(inCheck(pos)) << fen;
    Move moves[MAX_MOVES];
    return movesText(moves, generateEvasions(pos, moves));
}

bool containsMove(const std::string& list, const std::string& move) {
    return (" " + list + " ").find(" " + move + " ") != std::string::npos;
}

TEST(GenerateMoves, StartPosition) {
    const std::string pawnsThenKnights = "a2a4 a2a3 b2b4 b2b3 c2c4 c2c3 d2d4 d2d3 e2e4 e2e3 f2f4 "
                                         "f2f3 g2g4 g2g3 h2h4 h2h3 b1a3 b1c3 g1f3 g1h3";
    EXPECT_EQ(quietsText(START_FEN), pawnsThenKnights);
    EXPECT_EQ(capturesText(START_FEN), "");
    EXPECT_EQ(legalMovesText(START_FEN), pawnsThenKnights);
}

// Pawns in square order with queen promotions first, then en passant, then
// knights, bishops, rooks, queens and the king; most valuable victim first,
// least valuable attacker next.
TEST(GenerateMoves, CapturesOrderAndScores) {
    EXPECT_EQ(capturesText("2b1k3/1P6/8/3qPp2/2P5/2N5/5n2/3RK3 w - f6 0 1"),
              "b7b8q:500 b7c8q:500 c4d5:499 e5f6:99 c3d5:498 d1d5:496 e1f2:194");
    EXPECT_EQ(capturesText("4k3/8/2n5/3p4/4B3/2R5/8/3QK3 w - - 0 1"), "e4d5:97 c3c6:196 d1d5:95");
    EXPECT_EQ(capturesText("n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1"), "b7a8q:500 b7b8q:500 b7c8q:500");
}

TEST(GenerateMoves, UnderPromotionsAreQuiet) {
    EXPECT_EQ(quietsText("n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1"),
              "b7b8n b7b8r b7b8b b7a8n b7a8r b7a8b b7c8n b7c8r b7c8b e1d2 e1e2 e1f2 e1d1 e1f1");
    // A blocked pawn still under-promotes by capturing.
    EXPECT_EQ(quietsText("1nr1k3/1P6/8/8/8/8/8/4K3 w - - 0 1"),
              "b7c8n b7c8r b7c8b e1d2 e1e2 e1f2 e1d1 e1f1");
    // Black's pawns move toward the first rank.
    EXPECT_EQ(quietsText("4k3/8/8/8/8/8/p5p1/4K2N b - - 0 1"),
              "a2a1n a2a1r a2a1b g2g1n g2g1r g2g1b g2h1n g2h1r g2h1b e8d8 e8f8 e8d7 e8e7 e8f7");
}

// A queen's quiet moves come in two groups: with the bishops, then with the rooks.
TEST(GenerateMoves, PieceQuietsOrder) {
    const char* fen = "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1";
    const std::string expected = "a1h8 a1g7 a1f6 a1e5 a1d4 a1c3 a1b2 a1a8 a1a7 a1a6 a1a5 a1a4 "
                                 "a1a3 a1a2 a1b1 a1c1 a1d1 e1d2 e1e2 e1f2 e1d1 e1f1";
    const Position pos = positionFrom(fen);
    Move moves[MAX_MOVES];
    EXPECT_EQ(movesText(moves, generatePieceQuiets(pos, moves)), expected);
    EXPECT_EQ(quietsText("4k3/8/8/8/8/8/4P3/Q3K3 w - - 0 1"),
              "e2e4 e2e3 " + expected.substr(0, expected.find(" e1d2")) + " e1d2 e1f2 e1d1 e1f1");
}

TEST(GenerateMoves, CastlingConditions) {
    struct Case {
        const char* fen;
        bool kingSideGenerated, kingSideLegal, queenSideGenerated;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true, true},
        {"r3kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, false, true},
        {"r3k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false, true},
        {"rr2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true, true},
        {"r2rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true, false},
        {"r3k2r/8/8/8/8/8/8/R3K1NR w KQ - 0 1", false, false, true},
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, true, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", false, false, false},
    };
    for (const Case& c : cases) {
        const std::string quiets = quietsText(c.fen), legal = legalMovesText(c.fen);
        EXPECT_EQ(containsMove(quiets, "e1g1"), c.kingSideGenerated) << c.fen;
        EXPECT_EQ(containsMove(legal, "e1g1"), c.kingSideLegal) << c.fen;
        EXPECT_EQ(containsMove(quiets, "e1c1"), c.queenSideGenerated) << c.fen;
        EXPECT_EQ(containsMove(legal, "e1c1"), c.queenSideGenerated) << c.fen;
    }
    EXPECT_TRUE(containsMove(legalMovesText("r3k2r/8/8/8/8/8/8/R3K2R b kq - 0 1"), "e8g8"));
    EXPECT_TRUE(containsMove(legalMovesText("r3k2r/8/8/8/8/8/8/R3K2R b kq - 0 1"), "e8c8"));
}

TEST(GenerateMoves, EvasionOrder) {
    // King steps, pawn captures of the checker, pawn blocks by target square
    // (single push before a double push from further back), then pieces.
    EXPECT_EQ(evasionsText("4k3/8/8/8/K6r/4P3/2P5/8 w - - 0 1"), "a4a5 a4b5 a4a3 a4b3 c2c4 e3e4");
    EXPECT_EQ(evasionsText("r6K/1PP5/8/8/8/8/8/k7 w - - 0 1"),
              "h8g7 h8h7 b7a8q b7a8n b7a8r b7a8b b7b8q b7b8n b7b8r b7b8b c7c8q c7c8n c7c8r c7c8b");
    EXPECT_EQ(evasionsText("7k/3RQ3/8/1N6/1b3B2/8/2P5/4K3 w - - 0 1"),
              "e1e2 e1f2 e1d1 e1f1 c2c3 b5c3 e7b4 f4d2 d7d2");
}

TEST(GenerateMoves, EvasionsOfDoubleChecksAndKnightChecks) {
    // Double check: the rook on d2 could block, but only the king may move.
    EXPECT_EQ(evasionsText("4k3/8/8/8/8/5n2/3R4/r3K3 w - - 0 1"), "e1e2 e1f2");
    // Check by a knight: captures only, no blocks.
    EXPECT_EQ(evasionsText("4k3/8/8/8/8/3n4/3Q4/1B2K3 w - - 0 1"), "e1e2 e1d1 e1f1 b1d3 d2d3");
}

TEST(GenerateMoves, PinnedPiecesNeitherCaptureNorBlock) {
    // The rook on d2 is pinned by the bishop on b4 and cannot block on d1.
    EXPECT_EQ(evasionsText("4k3/8/8/8/1b6/8/3R4/r3K3 w - - 0 1"), "e1e2 e1f2");
    // The knight on c3 is pinned by the rook on c8 and cannot take the checker.
    EXPECT_EQ(evasionsText("2r1k3/8/8/8/8/2N5/2K5/3q4 w - - 0 1"), "c2b2 c2d1");
}

TEST(GenerateMoves, EnPassantAndTheKingsLines) {
    // Taking en passant would empty the king's rank.
    EXPECT_EQ(legalMovesText("8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1"), "b5b6 a5a6 a5b6 a5a4");
    // Taking the checking pawn en passant would open the king's file.
    EXPECT_EQ(evasionsText("4r2k/8/8/3pP3/4K3/8/8/8 w - d6 0 1"),
              "e4d5 e4f5 e4d4 e4f4 e4d3 e4e3 e4f3");
    // Taking en passant lands on the checking bishop's line and blocks it.
    EXPECT_EQ(evasionsText("5K2/8/8/3pP3/1b6/8/8/4k3 w - d6 0 1"), "f8e8 f8g8 f8f7 f8g7 e5d6");
    // The checking pawn taken en passant.
    EXPECT_EQ(evasionsText("8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1"),
              "c5b6 c5c6 c5d6 c5b5 c5d5 c5b4 c5c4 c5d4 e4d3");
}

} // namespace
