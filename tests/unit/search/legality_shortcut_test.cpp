// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "search/tree_search.h"
#include "unit/test_support.h"

namespace {

// Makes every generated move of every position of the tree outside check and
// asserts that a move spared the legality test never leaves its king attacked.
void expectSparedMovesLegal(Position& pos, int depth, int& illegal) {
    if (inCheck(pos)) return;
    Move moves[2 * MAX_MOVES];
    int16_t scores[MAX_MOVES];
    int count = generateCaptures(pos, moves, scores);
    count += generateQuiets(pos, moves + count);
    const Bitboard pinned = pinnedPieces(pos);
    for (int i = 0; i < count; ++i) {
        const bool tested = needsLegalityTest(pos, moves[i], pinned);
        UndoInfo undo;
        makeMove(pos, moves[i], undo);
        const bool leavesCheck = leftInCheck(pos);
        illegal += leavesCheck;
        ASSERT_FALSE(leavesCheck && !tested) << moveToText(moves[i]);
        if (!leavesCheck && depth > 1) expectSparedMovesLegal(pos, depth - 1, illegal);
        unmakeMove(pos, moves[i], undo);
    }
}

} // namespace

// Pins on files, ranks and diagonals, king steps into attack and en passant
// along the rank of both pawns.
TEST(LegalityShortcut, OnlyTestedMovesCanLeaveTheKingAttacked) {
    const char* const fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "4k3/4r3/8/7b/8/8/4B3/4K3 w - - 0 1",
        "8/8/8/K1pP3r/8/8/8/7k w - c6 0 1",
    };
    for (const char* fen : fens) {
        Position pos = positionFrom(fen);
        int illegal = 0;
        expectSparedMovesLegal(pos, 3, illegal);
        EXPECT_GT(illegal, 0) << fen;
    }
}
