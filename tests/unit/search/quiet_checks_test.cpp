// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "search/quiet_checks.h"
#include "unit/test_support.h"

namespace {

TEST(QuietChecks, DirectAndUncoveredChecksInGenerationOrder) {
    struct Case {
        const char* fen;
        const char* checks;
    };
    const Case cases[] = {
        // Pawns: a double push onto d4 and a single push onto f4.
        {"8/8/8/4k3/8/5P2/3P4/4K3 w - - 0 1", "d2d4 f3f4"},
        // A pawn shielding the king from a rook: single push before double push.
        {"4K3/8/8/8/8/8/R1P4k/8 w - - 0 1", "c2c3 c2c4"},
        // A bishop shielding the king from a queen has no uncovering moves, but
        // from a rook it has them all; the bishop also checks directly from c6.
        {"k7/8/8/8/B7/8/8/Q6K w - - 0 1", "a4c6 a1h8"},
        {"k7/8/8/8/B7/8/8/R6K w - - 0 1", "a4c6 a4e8 a4d7 a4c6 a4b5 a4b3 a4c2 a4d1"},
        // A knight shielding the king from a rook: its two checking jumps come
        // once as direct checks and again with all its uncovering moves.
        {"4k3/8/8/8/4N3/8/8/4R2K w - - 0 1", "e4d6 e4f6 e4d6 e4f6 e4c5 e4g5 e4c3 e4g3 e4d2 e4f2"},
        // Black: a king shielding the line of its own rook steps off the line.
        {"8/8/8/8/8/8/8/r3k2K b - - 0 1", "e1d2 e1e2 e1f2"},
    };
    for (const Case& c : cases) {
        Position pos = positionFrom(c.fen);
        Move moves[QUIET_CHECK_CAPACITY];
        int count = generateQuietChecks(pos, moves);
        EXPECT_EQ(movesText(moves, count), c.checks) << c.fen;
        // The search makes them as normal moves onto empty squares, unchecked.
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(moveKind(moves[i]) == MOVE_NORMAL && pos.board[moveTo(moves[i])] == 0)
                << c.fen;
    }
}

} // namespace
