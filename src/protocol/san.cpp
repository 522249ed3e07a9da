// SPDX-License-Identifier: GPL-3.0-or-later
// Standard algebraic notation of a move.
#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "protocol/move_text.h"

namespace {

// Indexed by piece type.
constexpr std::string_view PIECE_LETTERS = " PNBRQK";

} // namespace

std::string moveToSan(Position& pos, Move move) {
    int from = moveFrom(move);
    int to = moveTo(move);
    Move kind = moveKind(move);
    // Piece type, rivals and capture are all read from the board before the move is made below.
    int type = pieceType(pos.board[from]);
    std::string san;
    if (kind == MOVE_CASTLE) {
        san = isKingSideCastling(to) ? "O-O" : "O-O-O";
    } else {
        if (type != PAWN) san += PIECE_LETTERS[type];
        bool ambiguous = false;
        // Each flag holds until a rival, a piece of the same type that can legally reach the same
        // square, shares that file or row.
        bool fileUnique = true;
        bool rankUnique = true;
        Move moves[MAX_MOVES];
        int count = generateLegalMoves(pos, moves);
        for (int i = 0; i < count; ++i) {
            int otherFrom = moveFrom(moves[i]);
            // Testing the origin skips the move itself and also its sibling promotions, which
            // would otherwise look like rivals.
            if (otherFrom == from || moveTo(moves[i]) != to ||
                pieceType(pos.board[otherFrom]) != type)
                continue;
            ambiguous = true;
            if (fileOf(otherFrom) == fileOf(from)) fileUnique = false;
            if (rowOf(otherFrom) == rowOf(from)) rankUnique = false;
        }
        // An en passant capture lands on an empty square, so the board alone would miss it.
        bool captures = pos.board[to] != 0 || kind == MOVE_EN_PASSANT;
        std::string fromText = squareToText(from);
        if (!ambiguous) {
            // A capturing pawn names its file even without a rival, as in exd5.
            if (type == PAWN && captures) san += fromText[0];
        } else if (fileUnique) {
            // The file is preferred: knights on b1 and f3 give Nbd2, while rooks on a1 and a5 give
            // R1a3.
            san += fromText[0];
        } else if (rankUnique) {
            san += fromText[1];
        } else {
            // Reached with rivals on both lines: a queen on h4 beside others on e4 and h1 gives
            // Qh4e1.
            san += fromText;
        }
        if (captures) san += 'x';
        san += squareToText(to);
        if (kind == MOVE_PROMOTION) {
            san += '=';
            san += PIECE_LETTERS[promotionType(move)];
        }
    }
    UndoInfo undo;
    makeMove(pos, move, undo);
    // The opponent is now to move, so a check without evasions is mate.
    if (inCheck(pos)) {
        Move replies[MAX_MOVES];
        san += generateEvasions(pos, replies) == 0 ? '#' : '+';
    }
    unmakeMove(pos, move, undo);
    return san;
}
