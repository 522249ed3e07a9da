// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the unit tests: positions and moves from text, the
// derived fields of a position, and the engine state a search test starts
// from.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "eval/eval_tables.h"
#include "fuzz/position_check.h"
#include "protocol/move_text.h"
#include "protocol/protocol.h"
#include "search/search.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"

inline const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The six published perft positions.
inline const char* const PERFT_FENS[6] = {
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

// The square of a coordinate such as "e4".
constexpr int sq(const char* text) { return (8 - (text[1] - '0')) * 8 + (text[0] - 'a'); }

inline Position positionFrom(std::string_view fen) {
    Position pos{};
    EXPECT_TRUE(readFen(pos, fen)) << fen;
    return pos;
}

// The moves in coordinate text, separated by spaces.
inline std::string movesText(const Move* moves, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += moveToText(moves[i]);
    }
    return text;
}

inline std::vector<Move> legalMoves(Position& pos) {
    Move moves[MAX_MOVES];
    return {moves, moves + generateLegalMoves(pos, moves)};
}

inline std::string legalMovesText(const char* fen) {
    Position pos = positionFrom(fen);
    Move moves[MAX_MOVES];
    return movesText(moves, generateLegalMoves(pos, moves));
}

// The move with this coordinate text among the legal moves; fails the test if none.
inline Move legalMove(Position& pos, const std::string& text) {
    for (Move move : legalMoves(pos))
        if (moveToText(move) == text) return move;
    ADD_FAILURE() << "no legal move " << text;
    return NO_MOVE;
}

// Plays a list of legal moves in coordinate text, separated by spaces.
inline void playMoves(Position& pos, const std::string& list) {
    size_t at = 0;
    while (at < list.size()) {
        size_t end = std::min(list.find(' ', at), list.size());
        UndoInfo undo;
        makeMove(pos, legalMove(pos, list.substr(at, end - at)), undo);
        at = end + 1;
    }
}

// Every test starts from what a freshly started engine searches with: the
// full-size table, empty, and no killers. The searches read no input.
class FreshEngineTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { allocateSearchMemory(); }
    void SetUp() override {
        resetSearchState();
        searchContext->nodes = searchContext->quiescenceNodes = 0;
        setNextPoll(*searchContext, 0);
        stopFlag = false;
        searchTimeBudget = UINT64_MAX;
        searchInputPoll = nullptr;
    }
};

// Prepares the search for tests that run go lines: a table, a context, and no
// reading of the test's own standard input during a search.
inline void prepareSearch() {
    if (transpositionTable == nullptr) allocateSearchMemory(1 << 22);
    ignoreInputDuringSearch();
}

inline void expectSoundPosition(const Position& pos, const std::string& context) {
    EXPECT_EQ(positionFault(pos), "") << context;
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
