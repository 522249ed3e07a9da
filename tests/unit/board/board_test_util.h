// Helpers shared by the board and evaluation tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "eval/eval_tables.h"
#include "protocol/move_text.h"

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

// The fields a position keeps incrementally, computed from its board alone.
struct DerivedFields {
    uint64_t key = 0, pawnKey = 0;
    int openingScore = 0, endgameScore = 0;
};

inline DerivedFields deriveFields(const Position& pos) {
    DerivedFields fields;
    for (int square = 0; square < 64; ++square) {
        const int code = pos.board[square];
        if (!code) continue;
        const uint64_t key = pieceKeys[pieceColour(code)][pieceType(code)][square];
        fields.key ^= key;
        if (pieceType(code) == PAWN) fields.pawnKey ^= key;
        fields.openingScore += pieceSquareOpening[code][square];
        fields.endgameScore += pieceSquareEndgame[code][square];
    }
    fields.key ^= castlingKeys[pos.castlingRights];
    if (pos.epSquare != NO_SQUARE) fields.key ^= epKeys[pos.epSquare];
    if (pos.sideToMove == BLACK) fields.key ^= sideKey;
    return fields;
}

// Every field up to the history count, and the history entries in use, are equal.
inline bool samePosition(const Position& a, const Position& b) {
    constexpr size_t FIELDS_SIZE = offsetof(Position, historyCount) + sizeof(a.historyCount);
    return std::memcmp(&a, &b, FIELDS_SIZE) == 0 &&
           std::equal(a.keyHistory, a.keyHistory + a.historyCount, b.keyHistory);
}
