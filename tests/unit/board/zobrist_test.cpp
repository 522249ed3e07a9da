// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit/test_support.h"

namespace {

// The expected values are outputs of MT19937 seeded with 12345678, low word
// first, computed apart from the engine: the first key, the first en-passant
// key (key 1024) and the side key (key 1104, the last drawn).
TEST(ZobristKeys, AreTheGeneratorSequenceInDrawingOrder) {
    EXPECT_EQ(pieceKeys[WHITE][0][0], 0xcbf868e23eed06b3u);
    EXPECT_EQ(epKeys[0], 0xdbeeeb0844f399edu);
    EXPECT_EQ(sideKey, 0x768ce179c8ab0a87u);
}

TEST(ZobristKeys, CastlingMaskClearsTheRightOfEachRookCorner) {
    for (int square = 0; square < 64; ++square) {
        const int expected = square == 56   ? 15 & ~WHITE_QUEEN_SIDE
                             : square == 63 ? 15 & ~WHITE_KING_SIDE
                             : square == 0  ? 15 & ~BLACK_QUEEN_SIDE
                             : square == 7  ? 15 & ~BLACK_KING_SIDE
                                            : 15;
        EXPECT_EQ(castlingMask[square], expected) << square;
    }
}

TEST(ZobristKeys, PositionKeyTerms) {
    Position white = positionFrom("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    Position black = positionFrom("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
    EXPECT_EQ(white.key ^ black.key, sideKey);
    EXPECT_EQ(white.pawnKey, black.pawnKey);
    EXPECT_EQ(white.pawnKey, pieceKeys[WHITE][PAWN][52]);
    EXPECT_EQ(white.key, pieceKeys[WHITE][KING][60] ^ pieceKeys[BLACK][KING][4] ^
                             pieceKeys[WHITE][PAWN][52] ^ castlingKeys[0]);

    // An en-passant square enters the key even when no pawn can take.
    Position passed = positionFrom("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
    Position plain = positionFrom("4k3/8/8/8/4P3/8/8/4K3 b - - 0 1");
    EXPECT_EQ(passed.epSquare, 44);
    EXPECT_EQ(passed.key ^ plain.key, epKeys[44]);
}

} // namespace
