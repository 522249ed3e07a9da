// SPDX-License-Identifier: GPL-3.0-or-later
#include <bit>

#include "unit/test_support.h"

namespace {

// Checks the attack tables against sets found in another way. For the sliding pieces, rayAttacks
// walks the board step by step and is compared with the table lookup for every set of blockers;
// single entries of other tables are compared with sets spelled out by square name through
// squares. Squares count from a8 = 0 along the rows, so rankMask[7] is the first rank and a white
// pawn moves to lower numbers.
Bitboard squares(std::initializer_list<const char*> names) {
    Bitboard set = 0;
    for (const char* name : names) set |= squareBit(sq(name));
    return set;
}

// Walks the rays square by square, the slow and obvious way.
Bitboard rayAttacks(int square, Bitboard occupied, bool diagonal) {
    static const int rookSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    static const int bishopSteps[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    Bitboard attacks = 0;
    for (const auto& step : diagonal ? bishopSteps : rookSteps) {
        int file = fileOf(square) + step[0], row = rowOf(square) + step[1];
        // File and row are tested apart, so a ray ends at the edge and does not wrap into the next
        // row.
        for (; file >= 0 && file < 8 && row >= 0 && row < 8; file += step[0], row += step[1]) {
            // Added before the test for a blocker, so the blocker's own square counts as attacked,
            // whatever its colour.
            attacks |= squareBit(row * 8 + file);
            if (occupied & squareBit(row * 8 + file)) break;
        }
    }
    return attacks;
}

TEST(LowestSquare, FindsTheLowestMemberOfAnySet) {
    for (int square = 0; square < 64; ++square) {
        EXPECT_EQ(lowestSquare(squareBit(square)), square);
        EXPECT_EQ(lowestSquare(~Bitboard{0} << square), square);
    }
    Bitboard cornerPair = squareBit(0) | squareBit(63);
    EXPECT_EQ(popLowestSquare(cornerPair), 0);
    EXPECT_EQ(cornerPair, squareBit(63));
    EXPECT_EQ((std::vector<int>{bitScanTable.begin(), bitScanTable.begin() + 8}),
              (std::vector<int>{0, 1, 2, 7, 3, 13, 8, 19}));
}

// Every subset of every relevant mask, plus pieces outside the mask, which
// must not matter: the multipliers never mix up two different attack sets.
TEST(SlidingAttacks, MatchRayWalkForEveryBlockerSubset) {
    int rookEntries = 0, bishopEntries = 0;
    for (int square = 0; square < 64; ++square) {
        for (bool diagonal : {false, true}) {
            const Bitboard mask = diagonal ? bishopMask[square] : rookMask[square];
            (diagonal ? bishopEntries : rookEntries) += 1 << std::popcount(mask);
            Bitboard subset = 0;
            do {
                // The four corner squares, less those in the mask. The slider's own square is
                // added to occupied only, as it must not matter either.
                const Bitboard outside = ~mask & 0x8100000000000081u;
                const Bitboard occupied = subset | outside | squareBit(square);
                const Bitboard expected = rayAttacks(square, subset | outside, diagonal);
                ASSERT_EQ(diagonal ? bishopAttacks(square, occupied)
                                   : rookAttacks(square, occupied),
                          expected)
                    << "square " << square << " occupancy " << subset;
                // Steps to the next subset of the mask. For a mask of 1010 in binary the sets run
                // 0000, 0010, 1000, 1010 and then 0000 again, which ends the loop; the empty set
                // comes first, so the test stands at the end.
                subset = (subset - mask) & mask;
            } while (subset);
        }
    }
    // The sum over the squares of 2 to the number of mask bits: 4 corners of 4096, 24 edge squares
    // of 2048 and 36 inner squares of 1024.
    EXPECT_EQ(rookEntries, 102400);
    EXPECT_EQ(bishopEntries, 5248);
}

TEST(AttackTables, KnownEntries) {
    EXPECT_EQ(rookAttacks(sq("a1"), 0), (rankMask[7] | fileMask[0]) & ~squareBit(sq("a1")));
    EXPECT_EQ(rookAttacks(sq("a1"), squares({"a4"})),
              (rankMask[7] & ~squareBit(sq("a1"))) | squares({"a2", "a3", "a4"}));
    // On a full board each ray stops at its first square.
    EXPECT_EQ(bishopAttacks(sq("d4"), ~Bitboard{0}), squares({"c5", "e5", "c3", "e3"}));
    EXPECT_EQ(rookTable[rookOffset[sq("d4")]], rookAttacks(sq("d4"), 0));
    EXPECT_EQ(between[sq("a1")][sq("h8")], squares({"b2", "c3", "d4", "e5", "f6", "g7"}));
    EXPECT_EQ(between[sq("h8")][sq("a1")], between[sq("a1")][sq("h8")]);
    // Two squares that share no line have an empty set, just as neighbours do.
    EXPECT_EQ(between[sq("a1")][sq("b3")], 0u);
    EXPECT_EQ(between[sq("e1")][sq("e2")], 0u);
    EXPECT_EQ(between[sq("e1")][sq("e8")], fileMask[4] & ~squares({"e1", "e8"}));
    EXPECT_EQ(pawnAttacks[WHITE][sq("e4")], squares({"d5", "f5"}));
    EXPECT_EQ(pawnAttacks[BLACK][sq("e4")], squares({"d3", "f3"}));
    EXPECT_EQ(pawnAttacks[WHITE][sq("a2")], squares({"b3"}));
    EXPECT_EQ(pawnPushes[WHITE][sq("e2")], squares({"e3"}));
    EXPECT_EQ(pawnPushes[BLACK][sq("e2")], squares({"e1"}));
    EXPECT_EQ(pawnPushes[WHITE][sq("a8")], 0u);
    EXPECT_EQ(knightAttacks[sq("a8")], squares({"b6", "c7"}));
    EXPECT_EQ(knightAttacks[sq("d4")], squares({"c6", "e6", "b5", "f5", "b3", "f3", "c2", "e2"}));
    EXPECT_EQ(kingAttacks[sq("h1")], squares({"g1", "g2", "h2"}));
    EXPECT_EQ(rankMask[0], 0xFFu);
    EXPECT_EQ(fileMask[7], 0x8080808080808080u);
}

} // namespace
