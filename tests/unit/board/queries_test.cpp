// SPDX-License-Identifier: GPL-3.0-or-later
#include <bitset>

#include "unit/test_support.h"

namespace {

// Board queries are checked against positions built from FEN strings, first by hand-picked cases
// and then exhaustively. The attack tests pass the occupancy in explicitly, and the check test
// makes and unmakes moves on one position to ask whether the mover's king was left attacked. The
// move tests give isPseudoLegal codes that may not come from the position at hand. The last one
// gathers what the quiet and capture generators emit and compares it with isPseudoLegal's answer
// for each from-to pair and move kind.
TEST(AttackQueries, SquareAttackedThroughTheGivenOccupancy) {
    const Position pos = positionFrom("4k3/8/8/8/r3K3/8/8/8 w - - 0 1");
    EXPECT_TRUE(inCheck(pos));
    EXPECT_TRUE(isSquareAttacked(pos, sq("d4"), BLACK, occupancy(pos)));
    // The rook's ray from a4 passes b4, c4 and d4 and ends at the king on e4, so f4 is shielded
    // while the king is part of the occupancy.
    EXPECT_FALSE(isSquareAttacked(pos, sq("f4"), BLACK, occupancy(pos)));
    // With the king lifted the rook sees past its square.
    EXPECT_TRUE(isSquareAttacked(pos, sq("f4"), BLACK, occupancy(pos) ^ squareBit(sq("e4"))));

    struct Case {
        const char* fen;
        const char* square;
        bool whiteAttacks, blackAttacks;
    };
    // Each square is asked for both colours though White is to move throughout, so the answer has
    // to follow the colour argument. The d2 pawn attacks e3 but not d3, the square it merely
    // pushes to.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "e3", true, false},
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "d3", false, false},
        {"4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", "e4", false, true},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "c3", true, false},
        {"4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", "h7", true, false},
        {"4k3/8/8/8/8/8/8/1Q2K3 w - - 0 1", "b8", true, false},
        {"4k3/8/8/8/8/8/8/1Q2K3 w - - 0 1", "d7", false, true},
    };
    for (const Case& c : cases) {
        const Position p = positionFrom(c.fen);
        EXPECT_EQ(isSquareAttacked(p, sq(c.square), WHITE, occupancy(p)), c.whiteAttacks) << c.fen;
        EXPECT_EQ(isSquareAttacked(p, sq(c.square), BLACK, occupancy(p)), c.blackAttacks) << c.fen;
    }
}

TEST(AttackQueries, LeftInCheckAfterAPinnedPieceMoves) {
    Position pos = positionFrom("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
    UndoInfo undo;
    // The bishop on e2 is all that stands between the e7 rook and the king on e1, so stepping to
    // d3 opens the file.
    const Move bishopStep = makeMoveCode(sq("e2"), sq("d3"));
    makeMove(pos, bishopStep, undo);
    EXPECT_TRUE(leftInCheck(pos));
    // The bishop must be back on e2 before the king moves, and undo can then be reused.
    unmakeMove(pos, bishopStep, undo);
    const Move kingStep = makeMoveCode(sq("e1"), sq("d1"));
    makeMove(pos, kingStep, undo);
    EXPECT_FALSE(leftInCheck(pos));
}

TEST(IsPseudoLegal, StoredMovesThatNoLongerFit) {
    struct Case {
        const char* fen;
        Move move;
        bool expected;
    };
    const Move queenSide = makeMoveCode(sq("e1"), sq("c1"), MOVE_CASTLE);
    // Queen-side castling survives an attack on b1, which only the rook crosses, but not one on d1
    // or e1, a missing right or a piece on b1. The other cases pair a pawn reaching the last rank
    // without promotion bits with one carrying them too early, a free double push with one blocked
    // on a3, and en passant with and without the d6 square set.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQ - 0 1", queenSide, true},
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", queenSide, true},
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", queenSide, false},
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", queenSide, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w K - 0 1", queenSide, false},
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQ - 0 1", queenSide, false},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", makeMoveCode(sq("e1"), sq("g3"), MOVE_CASTLE), false},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", makeMoveCode(sq("a7"), sq("a8")), false},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", makePromotionMove(sq("a7"), sq("a8"), 0x3000), true},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", makePromotionMove(sq("a2"), sq("a3"), 0x3000), false},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", makeMoveCode(sq("a2"), sq("a4")), true},
        {"4k3/8/8/8/8/n7/P7/4K3 w - - 0 1", makeMoveCode(sq("a2"), sq("a4")), false},
        {"4k3/8/8/8/8/8/1P6/4K3 w - - 0 1", makeMoveCode(sq("b2"), sq("c3")), false},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", makeMoveCode(sq("e5"), sq("d6"), MOVE_EN_PASSANT),
         true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", makeMoveCode(sq("e5"), sq("d6"), MOVE_EN_PASSANT),
         false},
        {"4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", makeMoveCode(sq("e8"), sq("d8")), false},
        {"4k3/8/8/8/8/8/2P5/1B2K3 w - - 0 1", makeMoveCode(sq("b1"), sq("d3")), false},
    };
    for (const Case& c : cases) {
        const Position pos = positionFrom(c.fen);
        EXPECT_EQ(isPseudoLegal(pos, c.move), c.expected) << c.fen << " " << moveToText(c.move);
    }
}

// Every move code (promotion bits only on promotions) is accepted exactly
// when a generator emits it; in check, castling is refused outright.
TEST(IsPseudoLegal, AcceptsExactlyTheGeneratedMoves) {
    std::vector<Position> positions;
    for (const char* fen : PERFT_FENS) {
        Position pos = positionFrom(fen);
        positions.push_back(pos);
        // Storing the position after each legal move adds positions with the other side to move;
        // unmaking restores the parent for the next move.
        for (Move move : legalMoves(pos)) {
            UndoInfo undo;
            makeMove(pos, move, undo);
            positions.push_back(pos);
            unmakeMove(pos, move, undo);
        }
    }
    positions.push_back(positionFrom("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"));
    positions.push_back(positionFrom("4k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6 0 1"));

    for (const Position& pos : positions) {
        // Captures are appended behind the quiets, hence the double size, while scores are written
        // for the captures alone.
        Move moves[2 * MAX_MOVES];
        int16_t scores[MAX_MOVES];
        int count = generateQuiets(pos, moves);
        count += generateCaptures(pos, moves + count, scores);
        const bool checked = inCheck(pos);
        // One bit per 16-bit move code, so a code is its own index.
        std::bitset<65536> generated;
        for (int i = 0; i < count; ++i)
            if (!checked || moveKind(moves[i]) != MOVE_CASTLE) generated.set(moves[i]);
        // This tries 64 * 64 * 7 codes per position, including those where from equals to.
        for (int from = 0; from < 64; ++from) {
            for (int to = 0; to < 64; ++to) {
                for (Move kind : {MOVE_NORMAL, MOVE_CASTLE, MOVE_EN_PASSANT})
                    ASSERT_EQ(isPseudoLegal(pos, makeMoveCode(from, to, kind)),
                              generated.test(makeMoveCode(from, to, kind)))
                        << moveToText(makeMoveCode(from, to, kind));
                // Steps of 0x1000 give the four values 0 to 0x3000.
                for (int pieceBits = 0; pieceBits < 0x4000; pieceBits += 0x1000)
                    ASSERT_EQ(isPseudoLegal(pos, makePromotionMove(from, to, pieceBits)),
                              generated.test(makePromotionMove(from, to, pieceBits)))
                        << moveToText(makePromotionMove(from, to, pieceBits));
            }
        }
    }
}

} // namespace
