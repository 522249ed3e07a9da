// Checks shared by the bad-input tests: a position rebuilt from scratch agrees
// with the one the engine keeps, and a shallow search of it answers a legal move.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "eval/eval_tables.h"
#include "protocol/move_text.h"
#include "protocol/protocol.h"
#include "search/search.h"
#include "search/transposition_table.h"

// The game state and the key history since the last irreversible move.
inline bool samePosition(const Position& a, const Position& b) {
    if (a.key != b.key || a.pawnKey != b.pawnKey || a.sideToMove != b.sideToMove ||
        a.castlingRights != b.castlingRights || a.epSquare != b.epSquare ||
        a.halfmoveClock != b.halfmoveClock || a.historyCount != b.historyCount ||
        a.openingScore != b.openingScore || a.endgameScore != b.endgameScore)
        return false;
    for (int square = 0; square < 64; ++square)
        if (a.board[square] != b.board[square]) return false;
    for (int i = 0; i < a.historyCount; ++i)
        if (a.keyHistory[i] != b.keyHistory[i]) return false;
    return true;
}

// Everything the engine keeps incrementally equals what the board gives, and
// the position is one a game can reach: one king each, no pawn on the first or
// last rank, the side that just moved not in check, castling rights only with
// king and rook at home, an en-passant square only behind a pawn just pushed.
inline void expectSoundPosition(const Position& pos, const std::string& context) {
    Bitboard pieces[8] = {}, colours[2] = {};
    uint64_t key = 0, pawnKey = 0;
    int opening = 0, endgame = 0;
    for (int square = 0; square < 64; ++square) {
        const int code = pos.board[square];
        if (code == 0) continue;
        ASSERT_TRUE(pieceType(code) >= PAWN && pieceType(code) <= KING && pieceColour(code) <= 1)
            << context;
        pieces[pieceType(code)] |= squareBit(square);
        colours[pieceColour(code)] |= squareBit(square);
        key ^= pieceKeys[pieceColour(code)][pieceType(code)][square];
        if (pieceType(code) == PAWN) pawnKey ^= pieceKeys[pieceColour(code)][PAWN][square];
        opening += pieceSquareOpening[code][square];
        endgame += pieceSquareEndgame[code][square];
    }
    for (int type = 0; type < 8; ++type) ASSERT_EQ(pos.pieces[type], pieces[type]) << context;
    ASSERT_EQ(pos.colours[WHITE], colours[WHITE]) << context;
    ASSERT_EQ(pos.colours[BLACK], colours[BLACK]) << context;
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        ASSERT_EQ(std::popcount(pieces[KING] & colours[colour]), 1) << context;
        ASSERT_EQ(pos.board[pos.kingSquare[colour]], makePiece(colour, KING)) << context;
    }
    ASSERT_EQ(pieces[PAWN] & (rankMask[0] | rankMask[7]), 0u) << context;
    ASSERT_TRUE(pos.sideToMove == WHITE || pos.sideToMove == BLACK) << context;
    const int mover = pos.sideToMove ^ 1;
    ASSERT_FALSE(isSquareAttacked(pos, pos.kingSquare[mover], pos.sideToMove, occupancy(pos)))
        << context;

    ASSERT_TRUE(pos.castlingRights >= 0 && pos.castlingRights < 16) << context;
    const struct {
        int right, colour, king, rook;
    } homes[] = {{WHITE_KING_SIDE, WHITE, 60, 63},
                 {WHITE_QUEEN_SIDE, WHITE, 60, 56},
                 {BLACK_KING_SIDE, BLACK, 4, 7},
                 {BLACK_QUEEN_SIDE, BLACK, 4, 0}};
    for (const auto& home : homes) {
        if (!(pos.castlingRights & home.right)) continue;
        EXPECT_EQ(pos.board[home.king], makePiece(home.colour, KING)) << context;
        EXPECT_EQ(pos.board[home.rook], makePiece(home.colour, ROOK)) << context;
    }
    if (pos.epSquare != NO_SQUARE) {
        ASSERT_TRUE(pos.epSquare >= 0 && pos.epSquare < 64) << context;
        const int forward = mover == WHITE ? -8 : 8;
        EXPECT_EQ(rowOf(pos.epSquare), mover == WHITE ? 5 : 2) << context;
        EXPECT_EQ(pos.board[pos.epSquare + forward], makePiece(mover, PAWN)) << context;
        EXPECT_EQ(pos.board[pos.epSquare], 0) << context;
        key ^= epKeys[pos.epSquare];
    }
    key ^= castlingKeys[pos.castlingRights];
    if (pos.sideToMove == BLACK) key ^= sideKey;
    EXPECT_EQ(pos.key, key) << context;
    EXPECT_EQ(pos.pawnKey, pawnKey) << context;
    EXPECT_EQ(pos.openingScore, opening) << context;
    EXPECT_EQ(pos.endgameScore, endgame) << context;
    EXPECT_TRUE(pos.halfmoveClock >= 0 && pos.historyCount >= 0 &&
                pos.historyCount < KEY_HISTORY_SIZE)
        << context;
}

// Prepares the search for tests that run go lines: a table, a context, and no
// reading of the test's own standard input during a search.
inline void prepareSearch() {
    if (searchContext == nullptr) allocateSearchContext();
    if (transpositionTable == nullptr) ttAllocate(1 << 22);
    ignoreInputDuringSearch();
}

// Runs the go line on the current position and checks that its bestmove line
// names a legal move, or the null move when there is none.
inline void expectLegalAnswer(const std::string& goLine, const std::string& context) {
    Move moves[MAX_MOVES];
    const int count = generateLegalMoves(currentPosition, moves);
    std::vector<std::string> legal;
    for (int i = 0; i < count; ++i) legal.push_back(moveToText(moves[i]));
    if (legal.empty()) legal.push_back("0000");

    testing::internal::CaptureStdout();
    executeCommandLine(goLine);
    const std::string output = testing::internal::GetCapturedStdout();
    const size_t at = output.rfind("bestmove ");
    ASSERT_NE(at, std::string::npos) << context;
    const std::string answer = output.substr(at + 9, output.find('\n', at) - at - 9);
    EXPECT_NE(std::find(legal.begin(), legal.end(), answer), legal.end())
        << context << ": bestmove " << answer;
}
