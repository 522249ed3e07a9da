// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit/test_support.h"

namespace {

TEST(ReadFen, StartPosition) {
    Position pos = positionFrom(START_FEN);
    EXPECT_EQ(pos.castlingRights, 15);
    EXPECT_EQ(pos.epSquare, NO_SQUARE);
    EXPECT_EQ(pos.halfmoveClock, 0);
    EXPECT_EQ(pos.sideToMove, WHITE);
    EXPECT_EQ(pos.historyCount, 0);
    // Squares count along each rank from a8 = 0 down to h1 = 63, so e1 is (8 - 1) * 8 + 4 = 60 and
    // e8 is 4.
    EXPECT_EQ(pos.kingSquare[WHITE], 60);
    EXPECT_EQ(pos.kingSquare[BLACK], 4);
    EXPECT_EQ(pos.board[0], makePiece(BLACK, ROOK));
    EXPECT_EQ(pos.board[60], makePiece(WHITE, KING));
    // Bit n stands for square n: bits 8 to 15 are the seventh rank and bits 48 to 55 the second.
    EXPECT_EQ(pos.pieces[PAWN], 0x00FF00000000FF00u);
    // All six piece types are on the board here, so two empty slots show that neither 0 nor 7
    // serves as a type index.
    EXPECT_EQ(pos.pieces[0] | pos.pieces[7], 0u);
    EXPECT_EQ(pos.colours[BLACK], 0xFFFFu);
    // The piece-square tables are symmetric, so the sides cancel.
    EXPECT_EQ(pos.openingScore, 0);
    EXPECT_EQ(pos.endgameScore, 0);
    // The expected keys are rebuilt from the board, rights, en-passant square and side to move, so
    // a term that the reader leaves out or adds twice shows up as a difference.
    const DerivedFields derived = deriveFields(pos);
    EXPECT_EQ(pos.key, derived.key);
    EXPECT_EQ(pos.pawnKey, derived.pawnKey);
}

TEST(ReadFen, Fields) {
    Position kings = positionFrom("8/8/8/8/8/8/8/K6k b - - 12 40");
    EXPECT_EQ(kings.sideToMove, BLACK);
    EXPECT_EQ(kings.castlingRights, 0);
    EXPECT_EQ(kings.halfmoveClock, 12);
    EXPECT_EQ(kings.kingSquare[WHITE], 56);
    EXPECT_EQ(kings.kingSquare[BLACK], 63);
    // The entry for "no rights" is part of the key even when it is index 0, and sideKey goes in
    // because Black is to move. An absent en-passant square adds no term.
    EXPECT_EQ(kings.key,
              pieceKeys[WHITE][KING][56] ^ pieceKeys[BLACK][KING][63] ^ castlingKeys[0] ^ sideKey);
    // Both kings' entries are added, not subtracted, so the table for a black piece has to carry
    // its own sign.
    EXPECT_EQ(kings.openingScore, pieceSquareOpening[makePiece(WHITE, KING)][56] +
                                      pieceSquareOpening[makePiece(BLACK, KING)][63]);

    // Both rights asked for are dropped: White's queen side has no rook on a1 and Black's king
    // side has none on h8.
    EXPECT_EQ(positionFrom("r3k3/8/8/8/8/8/8/4K2R w kQ - 0 1").castlingRights, 0);
    // The bits are 1 and 2 for White's king and queen side, 4 and 8 for Black's, so k and Q give 4
    // + 2 = 6. The next two lines show that the order of letters, a repeated K and an unknown x
    // make no difference.
    EXPECT_EQ(positionFrom("r3k2r/8/8/8/8/8/8/R3K2R w kQ - 0 1").castlingRights, 6);
    EXPECT_EQ(positionFrom("r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1").castlingRights, 6);
    EXPECT_EQ(positionFrom("r3k2r/8/8/8/8/8/8/R3K2R w KKQkqx - 0 1").castlingRights, 15);
    // d6 is (8 - 6) * 8 + 3 = 19. Black's pawn stands on d5, and d6 and d7 are empty, so the
    // square is kept.
    EXPECT_EQ(positionFrom("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3").epSquare,
              19);
}

TEST(ReadFen, HalfmoveClock) {
    struct Case {
        const char* fen;
        int clock;
    };
    // A missing or non-numeric clock reads as 0, digits count up to the first other character (7x
    // gives 7), and the result stops at 100. The twenty nines would not fit in 64 bits, so the
    // limit has to apply while the digits are being read or the sum would overflow.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - -", 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 7x", 7},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99", 99},
        {"4k3/8/8/8/8/8/8/4K3 w - - 100", 100},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999 1", 100},
    };
    for (const Case& c : cases) EXPECT_EQ(positionFrom(c.fen).halfmoveClock, c.clock) << c.fen;
}

// Castling rights need their king and rook at home; an en-passant square needs
// the pawn that just passed it in front of it, and it and the pawn's start
// square empty.
TEST(ReadFen, DropsRightsAndSquaresThePlacementContradicts) {
    struct Case {
        const char* fen;
        int castlingRights;
        int epSquare;
    };
    // A contradicted field is dropped and the text still accepted, since positionFrom expects
    // readFen to succeed. For rights, 15 becomes 12 when White's king has left e1, 13 without the
    // a1 rook and 11 without the h8 rook. For en passant, d6 counts only with White to move and d3
    // (square 43) only with Black to move; a file off the board or a coordinate of the wrong
    // length also gives NO_SQUARE.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 15, NO_SQUARE},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", 12, NO_SQUARE},
        {"r3k2r/8/8/8/8/8/8/1R2K2R w KQkq - 0 1", 13, NO_SQUARE},
        {"r3k1r1/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 11, NO_SQUARE},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 19},
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", 0, NO_SQUARE},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1", 0, NO_SQUARE},
        {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, NO_SQUARE},
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", 0, NO_SQUARE},
        {"4k3/8/8/8/3P4/8/8/4K3 b - d3 0 1", 0, 43},
        {"4k3/8/8/8/3P4/8/3N4/4K3 b - d3 0 1", 0, NO_SQUARE},
        {"4k3/8/8/8/3P4/8/8/4K3 b - d4 0 1", 0, NO_SQUARE},
        {"4k3/8/8/8/3P4/8/8/4K3 b - z3 0 1", 0, NO_SQUARE},
        {"4k3/8/8/8/3P4/8/8/4K3 b - d 0 1", 0, NO_SQUARE},
        {"4k3/8/8/8/3P4/8/8/4K3 b - d33 0 1", 0, NO_SQUARE},
    };
    for (const Case& c : cases) {
        Position pos = positionFrom(c.fen);
        EXPECT_EQ(pos.castlingRights, c.castlingRights) << c.fen;
        EXPECT_EQ(pos.epSquare, c.epSquare) << c.fen;
        // A dropped right or square must not leave its term in the key, or two equal positions
        // would hash differently.
        EXPECT_EQ(pos.key, deriveFields(pos).key) << c.fen;
    }
}

TEST(ReadFen, SpacesBetweenFieldsAndTrailingText) {
    const Position single = positionFrom("4k3/8/8/8/8/8/8/4K3 b - - 5 9");
    // Leading spaces and runs of spaces are skipped, and words after the counters change nothing.
    // The clock of 5 lies within the bytes samePosition compares, so a field shifted by a stray
    // space would be noticed.
    for (const char* fen :
         {"  4k3/8/8/8/8/8/8/4K3   b  -  - 5 9 ", "4k3/8/8/8/8/8/8/4K3 b - - 5 9 bm Kd2;"}) {
        Position pos = positionFrom(fen);
        EXPECT_TRUE(samePosition(pos, single)) << fen;
    }
}

TEST(ReadFen, RefusesTextThatCannotBeARealPosition) {
    // In order, these have too few fields, a missing separator or unknown character, ranks that
    // are not eight squares wide, the wrong number of ranks, not exactly one king a side, a pawn
    // on an end rank, a king in check with the other side to move, seventeen white men, and nine
    // white pawns.
    const char* const refused[] = {
        "",
        "   ",
        "4k3/8/8/8/8/8/8/4K3 w -",
        "4k3/8/8/8/8/8/8/4K3",
        "4k3/8/8/8/8/8/8/4K3w - - 0 1",
        "4k3/8/8/8/8/8/8/4X3 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3\t w - - 0 1",
        "4k3/8/8/8/8/8/8/4K2 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K4 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3p w - - 0 1",
        "4k3/9/8/8/8/8/8/4K3 w - - 0 1",
        "4k3/8/8/8/8/8/4K3 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3/8 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3/ w - - 0 1",
        "4k3//8/8/8/8/8/8/4K3 w - - 0 1",
        "8/8/8/8/8/8/8/4K3 w - - 0 1",
        "4k3/8/8/8/8/8/8/8 w - - 0 1",
        "4k2k/8/8/8/8/8/8/4K3 w - - 0 1",
        "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",
        "4k2P/8/8/8/8/8/8/4K3 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K2p w - - 0 1",
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",
        "4k3/8/8/8/8/8/3p4/4K3 b - - 0 1",
        "4k3/8/8/8/NNNNNNNN/8/NNNNNNNN/4K3 w - - 0 1",
        "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1",
    };
    // Starting from a filled position makes a partial write visible: a refused text must leave the
    // caller's position exactly as it was.
    const Position before = positionFrom(START_FEN);
    for (const char* fen : refused) {
        Position pos = before;
        EXPECT_FALSE(readFen(pos, fen)) << fen;
        EXPECT_TRUE(samePosition(pos, before)) << fen;
    }
    // The same placements with the check on the side to move are fine, and so
    // are a full sixteen men.
    Position pos{};
    // Seven and eight knights plus the king make sixteen, one man fewer than the refused
    // placement.
    EXPECT_TRUE(readFen(pos, "4k3/8/8/8/NNNNNNN1/8/NNNNNNNN/4K3 w - - 0 1"));
    EXPECT_TRUE(readFen(pos, "4k3/4R3/8/8/8/8/8/4K3 b - - 0 1"));
    EXPECT_TRUE(readFen(pos, "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1"));
}

} // namespace
