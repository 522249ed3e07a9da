// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit/test_support.h"

namespace {

// Makes the move, checks the derived fields against a from-scratch count,
// unmakes it and checks that everything is back.
UndoInfo makeAndCheck(Position& pos, const std::string& text, Position& after) {
    const Position before = pos;
    // The text is looked up among the legal moves of the current position, so this has to come
    // before makeMove changes it.
    const Move move = legalMove(pos, text);
    UndoInfo undo;
    makeMove(pos, move, undo);
    // The copy is taken before the move is unmade. Callers read the new state from it, while pos
    // itself goes back to the start, so several moves can be tried in turn from one position.
    after = pos;
    const DerivedFields derived = deriveFields(pos);
    EXPECT_EQ(pos.key, derived.key) << text;
    EXPECT_EQ(pos.pawnKey, derived.pawnKey) << text;
    EXPECT_EQ(pos.openingScore, derived.openingScore) << text;
    EXPECT_EQ(pos.endgameScore, derived.endgameScore) << text;
    // The count rises by one only while the history has room, so this helper suits short games.
    // The key stored is the one from before the move.
    EXPECT_EQ(pos.historyCount, before.historyCount + 1);
    EXPECT_EQ(pos.keyHistory[before.historyCount], before.key);
    unmakeMove(pos, move, undo);
    EXPECT_TRUE(samePosition(pos, before)) << text;
    return undo;
}

TEST(MakeMove, DoublePushSetsTheEnPassantSquareAndTheNextMoveClearsIt) {
    Position pos = positionFrom("4k3/8/8/8/8/8/4P3/4K3 w - - 3 1");
    Position after;
    makeAndCheck(pos, "e2e4", after);
    // e3 is (8 - 3) * 8 + 4 = 44. It is set although Black has no pawn that could take there.
    EXPECT_EQ(after.epSquare, 44);
    EXPECT_EQ(after.halfmoveClock, 0);

    // makeAndCheck took e2e4 back, so it is played again here, this time to stay on the board.
    playMoves(pos, "e2e4");
    makeAndCheck(pos, "e8d8", after);
    EXPECT_EQ(after.epSquare, NO_SQUARE);

    UndoInfo undo;
    const Position before = pos;
    // pos still has e3 as its en-passant square with Black to move. A null move must clear that
    // square, pass the turn, add one to the clock and store the old key, just as a real move
    // would.
    makeNullMove(pos, undo);
    EXPECT_EQ(pos.epSquare, NO_SQUARE);
    EXPECT_EQ(pos.sideToMove, WHITE);
    EXPECT_EQ(pos.halfmoveClock, 1);
    EXPECT_EQ(pos.key, deriveFields(pos).key);
    EXPECT_EQ(pos.keyHistory[pos.historyCount - 1], before.key);
    unmakeNullMove(pos, undo);
    EXPECT_TRUE(samePosition(pos, before));
}

TEST(MakeMove, CastlingMovesTheRookAndResetsTheClock) {
    Position pos = positionFrom("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1");
    Position after;
    makeAndCheck(pos, "e1g1", after);
    EXPECT_EQ(after.board[62], makePiece(WHITE, KING));
    EXPECT_EQ(after.board[61], makePiece(WHITE, ROOK));
    EXPECT_EQ(after.board[63], 0);
    EXPECT_EQ(after.kingSquare[WHITE], 62);
    // Only White's two rights go; Black's are untouched.
    EXPECT_EQ(after.castlingRights, BLACK_KING_SIDE | BLACK_QUEEN_SIDE);
    EXPECT_EQ(after.halfmoveClock, 0);

    // The king is back on e1 with all rights, so the other side can be tried: the king lands on c1
    // (58) and the rook goes from a1 (56) to d1 (59).
    makeAndCheck(pos, "e1c1", after);
    EXPECT_EQ(after.board[58], makePiece(WHITE, KING));
    EXPECT_EQ(after.board[59], makePiece(WHITE, ROOK));
    EXPECT_EQ(after.board[56], 0);

    pos = positionFrom("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5 1");
    makeAndCheck(pos, "e8c8", after);
    EXPECT_EQ(after.board[3], makePiece(BLACK, ROOK));
    EXPECT_EQ(after.board[0], 0);
    EXPECT_EQ(after.castlingRights, WHITE_KING_SIDE | WHITE_QUEEN_SIDE);
    EXPECT_EQ(after.halfmoveClock, 0);
}

TEST(MakeMove, KingAndRookMovesUpdateRightsAndClock) {
    Position pos = positionFrom("r3k2r/8/8/8/8/8/1R6/R3K2R w KQkq - 5 1");
    Position after;
    makeAndCheck(pos, "e1f1", after);
    // A king move costs both of White's rights, 15 - 3 = 12, and the a1 rook's move below costs
    // only the queen side, 15 - 2 = 13.
    EXPECT_EQ(after.castlingRights, 12);
    EXPECT_EQ(after.halfmoveClock, 6);
    makeAndCheck(pos, "a1b1", after);
    EXPECT_EQ(after.castlingRights, 13);
    makeAndCheck(pos, "b2b5", after);
    // The rook from b2 did not start on a corner, so no right is lost.
    EXPECT_EQ(after.castlingRights, 15);
    EXPECT_EQ(after.halfmoveClock, 6);
    // Taking the rook on h8 ends Black's king-side right.
    makeAndCheck(pos, "h1h8", after);
    // The rook leaving h1 takes off 1 and the capture on h8 takes off 4, so 15 becomes 10: one
    // move can end a right of each side.
    EXPECT_EQ(after.castlingRights, 14 & ~BLACK_KING_SIDE);
    EXPECT_EQ(after.halfmoveClock, 0);
}

TEST(MakeMove, Promotions) {
    struct Case {
        const char* move;
        int promoted;
        int capturedType;
    };
    // A captured type of 0 means that nothing was taken.
    const Case cases[] = {{"a7b8q", QUEEN, KNIGHT}, {"a7b8n", KNIGHT, KNIGHT}, {"a7a8r", ROOK, 0}};
    Position pos = positionFrom("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    for (const Case& c : cases) {
        Position after;
        const UndoInfo undo = makeAndCheck(pos, c.move, after);
        // pos is unchanged by makeAndCheck, so the same text still finds the move; the target is
        // b8 (1) or a8 (0).
        const int to = moveTo(legalMove(pos, c.move));
        EXPECT_EQ(undo.capturedType, c.capturedType) << c.move;
        EXPECT_EQ(after.board[to], makePiece(WHITE, c.promoted)) << c.move;
        // Only the pawn's from-square term leaves the pawn key.
        EXPECT_EQ(after.pawnKey, pos.pawnKey ^ pieceKeys[WHITE][PAWN][8]) << c.move;
        EXPECT_EQ(after.pieces[PAWN], 0u) << c.move;
    }
}

TEST(MakeMove, EnPassantRemovesThePawnBehindTheTarget) {
    Position pos = positionFrom("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    Position after;
    const UndoInfo undo = makeAndCheck(pos, "e5d6", after);
    // The captured type stays 0 for en passant, so it cannot tell this capture from a quiet move.
    // The unmake check in makeAndCheck still requires the black pawn to return to d5.
    EXPECT_EQ(undo.capturedType, 0);
    // The pawn taken stands one rank behind the target: 19 + 8 = 27 for White, and 43 - 8 = 35
    // when Black captures below.
    EXPECT_EQ(after.board[27], 0);
    EXPECT_EQ(after.board[19], makePiece(WHITE, PAWN));
    EXPECT_EQ(after.pawnKey, pieceKeys[WHITE][PAWN][19]);

    pos = positionFrom("4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1");
    makeAndCheck(pos, "e4d3", after);
    EXPECT_EQ(after.board[35], 0);
    EXPECT_EQ(after.board[43], makePiece(BLACK, PAWN));
}

// Knights shuffling for far longer than the history holds: it never grows
// past its size and keeps the newest keys, the ones the repetition test reads.
TEST(MakeMove, LongReversibleMoveListKeepsTheNewestKeys) {
    Position pos = positionFrom("1n2k3/8/8/8/8/8/8/1N2K3 w - - 0 1");
    const uint64_t startKey = pos.key;
    // Four plies bring both knights home with the same side to move, and 2800 is a multiple of
    // four, so the loop ends on the starting key.
    const char* const cycle[4] = {"b1c3", "b8c6", "c3b1", "c6b8"};
    for (int ply = 0; ply < 2800; ++ply) {
        const uint64_t keyBefore = pos.key;
        UndoInfo undo;
        makeMove(pos, legalMove(pos, cycle[ply % 4]), undo);
        // An assertion that stops the test guards the index on the next line, and a count past the
        // end would also mean that makeMove had written outside the array.
        ASSERT_LE(pos.historyCount, KEY_HISTORY_SIZE);
        ASSERT_EQ(pos.keyHistory[pos.historyCount - 1], keyBefore);
    }
    EXPECT_EQ(pos.key, startKey);
    // The limit of 100 belongs to reading a FEN; making moves counts on past it.
    EXPECT_EQ(pos.halfmoveClock, 2800);
    // Old keys may be dropped to make room, but at least half of the history must remain for the
    // look-back below.
    EXPECT_GE(pos.historyCount, KEY_HISTORY_SIZE / 2);
    // The position four plies back is this one again; so is every fourth.
    for (int back = 4; back <= 100; back += 4)
        EXPECT_EQ(pos.keyHistory[pos.historyCount - back], startKey) << back;
    // Two plies back both knights were out with the same side to move, so the keys differ. This
    // shows that the matches above are not just one key repeated.
    EXPECT_NE(pos.keyHistory[pos.historyCount - 2], startKey);

    // Null moves are bounded the same way.
    for (int ply = 0; ply < KEY_HISTORY_SIZE; ++ply) {
        // The history is at least half full here, so adding KEY_HISTORY_SIZE more keys must pass
        // its limit and force older ones out.
        const uint64_t keyBefore = pos.key;
        UndoInfo undo;
        makeNullMove(pos, undo);
        ASSERT_LE(pos.historyCount, KEY_HISTORY_SIZE);
        ASSERT_EQ(pos.keyHistory[pos.historyCount - 1], keyBefore);
    }
}

} // namespace
