// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit/test_support.h"

namespace {

TEST(IsMoveSafe, Exchanges) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        bool safe;
    };
    const Case cases[] = {
        // Taking something worth as much or more is never losing.
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", true},
        {"4k3/8/4p3/3q4/8/4N3/8/4K3 w - - 0 1", "e3", "d5", true},
        // A pawn defends the target: a queen taking there loses, whatever else helps.
        {"4k3/8/4p3/3p4/8/8/3Q4/3RK3 w - - 0 1", "d2", "d5", false},
        // Rook takes a knight that a bishop defends: decided by the recapture.
        {"4k3/8/8/3n4/8/5b2/8/3RK3 w - - 0 1", "d1", "d5", false},
        {"4k3/8/8/3n4/8/1B3b2/8/3RK3 w - - 0 1", "d1", "d5", true},
        // Defended by the king alone: safe only with a second attacker.
        {"8/8/8/8/3k4/3p4/8/3RK3 w - - 0 1", "d1", "d3", false},
        {"8/8/8/8/3k4/3p4/1N6/3RK3 w - - 0 1", "d1", "d3", true},
        // A bishop stepping where only a knight attacks needs a defender.
        {"4k3/8/8/8/8/2n2B2/8/4K3 w - - 0 1", "f3", "e4", false},
        {"4k3/8/8/8/7R/2n2B2/8/4K3 w - - 0 1", "f3", "e4", true},
        // The queen behind the bishop joins once the bishop has taken.
        {"4k3/1q6/2b5/3n4/5N2/8/8/3RK3 w - - 0 1", "d1", "d5", false},
        {"4k3/8/2b5/3n4/5N2/8/8/3RK3 w - - 0 1", "d1", "d5", true},
        // A queen stepping where an enemy rook attacks: a defending pawn of
        // ours is asked first and settles it.
        {"1r2k3/8/8/8/8/8/8/1Q2K3 w - - 0 1", "b1", "b4", false},
        {"1r2k3/8/8/8/8/2P5/8/1Q2K3 w - - 0 1", "b1", "b4", true},
    };
    for (const Case& c : cases) {
        const Position pos = positionFrom(c.fen);
        EXPECT_EQ(isMoveSafe(pos, makeMoveCode(sq(c.from), sq(c.to)), WHITE), c.safe)
            << c.fen << " " << c.from << c.to;
    }
}

TEST(IsMoveSafe, EnPassantAndTheColourAsked) {
    const Position pos = positionFrom("4k3/8/8/8/3pP3/8/2P5/4K3 b - e3 0 1");
    EXPECT_TRUE(isMoveSafe(pos, makeMoveCode(sq("d4"), sq("e3"), MOVE_EN_PASSANT), BLACK));
    // A black pawn advance asked about with White to move.
    const Position whiteToMove = positionFrom("4k3/8/8/8/3p4/8/2P5/4K3 w - - 0 1");
    EXPECT_FALSE(isMoveSafe(whiteToMove, makeMoveCode(sq("d4"), sq("d3")), BLACK));
    EXPECT_FALSE(isMoveSafe(whiteToMove, makeMoveCode(sq("c2"), sq("c3")), WHITE));
    EXPECT_TRUE(isMoveSafe(whiteToMove, makeMoveCode(sq("c2"), sq("c4")), WHITE));
}

} // namespace
