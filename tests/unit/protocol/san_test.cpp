// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "protocol/move_text.h"

namespace {

struct Case {
    const char* fen;
    const char* move;
    const char* san;
};

TEST(MoveToSan, WritesAlgebraicNotation) {
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // Castling either way puts the rook on f1 or d1, off the file of the king on e8, so no check
    // sign follows. With Black's king on f8 the rook on f1 does give check, hence "O-O+" below.
    const char* castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    // The file is tried first, then the rank, then both. For Qa1c3 the queen on a3 shares the file
    // and the one on c1 shares the rank, so neither alone is enough. In the promotions to e8 the
    // rook on d8 shields the king on b8, so there is no check sign.
    const Case cases[] = {
        {start, "e2e4", "e4"},
        {start, "g1f3", "Nf3"},
        // Disambiguation by file, by rank, by both; a pinned twin does not count.
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1c3", "Qa1c3"},
        {"4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", "b1d2", "Nd2"},
        // Pawn captures name their file, en passant included.
        {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
        {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "c4d5", "cxd5"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        {"1k1r4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q"},
        {"1k1r4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8n", "exd8=N"},
        {"1k1r4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8r", "e8=R"},
        {castling, "e1g1", "O-O"},
        {castling, "e1c1", "O-O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "O-O"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8#"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "e1d2", "Kd2"},
    };
    for (const Case& c : cases) {
        Position pos{};
        ASSERT_TRUE(readFen(pos, c.fen)) << c.fen;
        Move move = textToMove(pos, c.move);
        // A move text that is not legal in its position ends the test here, before moveToSan is
        // given NO_MOVE.
        ASSERT_NE(move, NO_MOVE) << c.fen << " " << c.move;
        EXPECT_EQ(moveToSan(pos, move), c.san) << c.fen << " " << c.move;
    }
}

TEST(MoveToSan, LeavesThePositionAsItWas) {
    Position pos{};
    // The rook move to a8 is mate here, so the call has to work out the "#" and still hand the
    // position back unchanged.
    ASSERT_TRUE(readFen(pos, "6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1"));
    // Taken before textToMove runs as well, so the comparison covers both calls.
    Position before = pos;
    moveToSan(pos, textToMove(pos, "a1a8"));
    // Every field up to the history count (the history itself is empty).
    size_t compared = offsetof(Position, historyCount) + sizeof pos.historyCount;
    // Covers the fields in memory order, so one declared after historyCount would go unchecked.
    EXPECT_EQ(std::memcmp(&pos, &before, compared), 0);
}

} // namespace
