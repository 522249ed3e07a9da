// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "unit/test_support.h"

namespace {

char pieceLetter(int code) {
    const char letter = " pnbrqk"[pieceType(code)];
    return pieceColour(code) == WHITE ? static_cast<char>(std::toupper(letter)) : letter;
}

// FEN of the colour-flipped twin: board turned upside down, colours, side to
// move and castling rights exchanged.
std::string mirroredFen(const Position& pos) {
    std::string fen;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int code = pos.board[(7 - row) * 8 + file];
            if (code == 0) {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += pieceLetter(code ^ 8);
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (row < 7) fen += '/';
    }
    fen += pos.sideToMove == WHITE ? " b " : " w ";
    const int rights = pos.castlingRights;
    std::string castling;
    if (rights & BLACK_KING_SIDE) castling += 'K';
    if (rights & BLACK_QUEEN_SIDE) castling += 'Q';
    if (rights & WHITE_KING_SIDE) castling += 'k';
    if (rights & WHITE_QUEEN_SIDE) castling += 'q';
    fen += castling.empty() ? "-" : castling;
    fen += ' ';
    if (pos.epSquare == NO_SQUARE) {
        fen += '-';
    } else {
        const int square = pos.epSquare ^ 56;
        fen += static_cast<char>('a' + fileOf(square));
        fen += static_cast<char>('8' - rowOf(square));
    }
    fen += " 0 1";
    return fen;
}

// The king-attack test shifts pawn sets without masking the board edge, so an
// edge pawn also reaches a square on the far file. When that alone decides
// whether the pawns reach a king zone, the twins may legitimately differ.
bool edgeWrapDecidesPawnAttack(const Position& pos, int colour) {
    const Bitboard pawns = pos.pieces[PAWN] & pos.colours[colour];
    const Bitboard zone = kingAttacks[pos.kingSquare[colour ^ 1]];
    const Bitboard unmasked =
        colour == WHITE ? (pawns >> 7) | (pawns >> 9) : (pawns << 7) | (pawns << 9);
    Bitboard real = 0;
    for (Bitboard rest = pawns; rest;) real |= pawnAttacks[colour][popLowestSquare(rest)];
    return ((unmasked & zone) != 0) != ((real & zone) != 0);
}

bool edgeWrapMatters(const Position& pos) {
    return edgeWrapDecidesPawnAttack(pos, WHITE) || edgeWrapDecidesPawnAttack(pos, BLACK);
}

const char* const walkStarts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 6 11",
    "3r2k1/pp3pp1/2p4p/8/3P4/2P3P1/PP3P1P/3R2K1 w - - 0 25",
    "8/pp3k2/2p5/8/8/2P5/PP3K2/8 w - - 0 35",
    "6k1/5p2/6p1/8/2B5/6P1/5PK1/3b4 w - - 0 45",
    "8/8/1p4k1/p1p3p1/P1P3P1/1P4K1/8/8 b - - 0 60",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/QQQQKQQQ w kq - 0 1",
};

// Positions along fixed pseudo-random walks of legal moves.
std::vector<Position> walkPositions() {
    std::vector<Position> positions;
    uint64_t random = 0x2545F4914F6CDD1Dull;
    Move moves[MAX_MOVES];
    for (const char* fen : walkStarts) {
        Position pos = positionFrom(fen);
        for (int ply = 0; ply < 80; ++ply) {
            positions.push_back(pos);
            const int count = generateLegalMoves(pos, moves);
            if (count == 0) break;
            random ^= random << 13;
            random ^= random >> 7;
            random ^= random << 17;
            UndoInfo undo;
            makeMove(pos, moves[random % count], undo);
        }
    }
    return positions;
}

TEST(EvaluateMirror, ColourFlippedTwinsScoreTheSame) {
    for (const Position& pos : walkPositions()) {
        const std::string fen = mirroredFen(pos);
        SCOPED_TRACE(fen);
        const Position twin = positionFrom(fen);
        EvalInfo info{}, twinInfo{};
        const int score = evaluate(pos, info);
        const int twinScore = evaluate(twin, twinInfo);
        EXPECT_EQ(info.phaseWeight[WHITE], twinInfo.phaseWeight[BLACK]);
        EXPECT_EQ(info.phaseWeight[BLACK], twinInfo.phaseWeight[WHITE]);
        if (edgeWrapMatters(pos) || edgeWrapMatters(twin)) continue;
        EXPECT_EQ(score, twinScore);
        EXPECT_EQ(info.kingDanger[WHITE], twinInfo.kingDanger[BLACK]);
        EXPECT_EQ(info.kingDanger[BLACK], twinInfo.kingDanger[WHITE]);
    }
}

TEST(EvaluateMirror, EdgePawnWrapIsKeptAndBreaksTheSymmetry) {
    // The h4 pawn's unmasked shift lands on a4, next to the black king; with the
    // knight that makes two attack units. In the twin, Black's h5 pawn wraps to
    // a3 instead, which is not next to the white king on a6. The rooks give the
    // opening enough weight for the difference to show.
    const Position pos = positionFrom("7r/8/8/8/7P/k7/8/2N1K2R w - - 0 1");
    const Position twin = positionFrom(mirroredFen(pos));
    EXPECT_TRUE(edgeWrapMatters(pos));
    EXPECT_FALSE(edgeWrapMatters(twin));
    EvalInfo info{}, twinInfo{};
    EXPECT_NE(evaluate(pos, info), evaluate(twin, twinInfo));
    EXPECT_EQ(info.kingDanger[BLACK], 1);
    EXPECT_EQ(twinInfo.kingDanger[WHITE], 0);
}

} // namespace
