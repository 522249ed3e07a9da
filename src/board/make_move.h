// SPDX-License-Identifier: GPL-3.0-or-later
// Playing and taking back moves and null moves, keeping the keys, the
// piece-square sums, the castling rights and the key history exact. The move
// functions are defined here, in line: the search plays and takes back a move
// at nearly every node. Their rare cases stay out of line in make_move.cpp.
#pragma once

#include "board/position.h"
#include "board/zobrist.h"
// The one include against the layers: the piece-square sums read the
// evaluation tables, a leaf of the evaluation (see there).
#include "eval/eval_tables.h"

void makeNullMove(Position& pos, UndoInfo& undo);
void unmakeNullMove(Position& pos, const UndoInfo& undo);

// The key history drops its oldest half when full (see KEY_HISTORY_SIZE).
void dropOldestKeys(Position& pos);
// A promotion or en-passant capture, once the pawn itself has been moved.
void finishSpecialPawnMove(Position& pos, Move move, int us);
// The rook's half of castling, after the king's; back again when undoing.
void moveCastlingRook(Position& pos, int us, int kingTo);
void unmoveCastlingRook(Position& pos, int us, int kingTo);
// Takes back a promotion or en-passant capture beside the common part of
// unmakeMove, which moves the promoted piece's sums back to the from-square:
// there they are traded for the pawn's.
void undoSpecialPawnMove(Position& pos, Move move, int us, int code);

inline void addScores(Position& pos, int code, int square) {
    pos.openingScore += pieceSquareOpening[code][square];
    pos.endgameScore += pieceSquareEndgame[code][square];
}

inline void subtractScores(Position& pos, int code, int square) {
    pos.openingScore -= pieceSquareOpening[code][square];
    pos.endgameScore -= pieceSquareEndgame[code][square];
}

// The piece-square sums for the piece of the code moving from one square to
// another. The endgame sum takes the difference the other way round: two
// updates of one shape side by side are packed into a vector by the compiler,
// which costs more instructions than the two additions.
inline void moveScores(Position& pos, int code, int from, int to) {
    pos.openingScore += pieceSquareOpening[code][to] - pieceSquareOpening[code][from];
    pos.endgameScore -= pieceSquareEndgame[code][from] - pieceSquareEndgame[code][to];
}

inline void recordKey(Position& pos) {
    if (pos.historyCount == KEY_HISTORY_SIZE) dropOldestKeys(pos);
    pos.keyHistory[pos.historyCount++] = pos.key;
}

inline void setCastlingRights(Position& pos, int rights) {
    pos.key ^= castlingKeys[pos.castlingRights] ^ castlingKeys[rights];
    pos.castlingRights = rights;
}

inline void shiftPiece(Position& pos, int colour, int type, int from, int to) {
    const Bitboard fromTo = squareBit(from) | squareBit(to);
    pos.pieces[type] ^= fromTo;
    pos.colours[colour] ^= fromTo;
    pos.board[to] = pos.board[from];
    pos.board[from] = 0;
}

[[gnu::always_inline]] inline void makeMove(Position& pos, Move move, UndoInfo& undo) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int from = moveFrom(move), to = moveTo(move);
    const Move kind = moveKind(move);
    const int code = pos.board[from], type = pieceType(code);
    const int capturedCode = pos.board[to], capturedType = pieceType(capturedCode);

    undo.key = pos.key;
    undo.pawnKey = pos.pawnKey;
    undo.capturedType = capturedType;
    undo.castlingRights = pos.castlingRights;
    undo.epSquare = pos.epSquare;
    undo.halfmoveClock = pos.halfmoveClock;

    recordKey(pos);

    if (pos.epSquare != NO_SQUARE) {
        pos.key ^= epKeys[pos.epSquare];
        pos.epSquare = NO_SQUARE;
    }

    if (capturedType) {
        pos.halfmoveClock = 0;
        pos.pieces[capturedType] ^= squareBit(to);
        pos.colours[them] ^= squareBit(to);
        const uint64_t capturedKey = pieceKeysByCode[capturedCode][to];
        pos.key ^= capturedKey;
        subtractScores(pos, capturedCode, to);
        if (capturedType == PAWN) pos.pawnKey ^= capturedKey;
        if (capturedType == ROOK && pos.castlingRights)
            setCastlingRights(pos, pos.castlingRights & castlingMask[to]);
    } else {
        ++pos.halfmoveClock;
    }

    shiftPiece(pos, us, type, from, to);
    moveScores(pos, code, from, to);
    pos.key ^= pieceKeysByCode[code][from] ^ pieceKeysByCode[code][to];

    switch (type) {
    case PAWN:
        pos.halfmoveClock = 0;
        if (kind == MOVE_NORMAL) {
            pos.pawnKey ^= pieceKeysByCode[code][from] ^ pieceKeysByCode[code][to];
            if (to - from == 16 || from - to == 16) {
                pos.epSquare = (from + to) / 2;
                pos.key ^= epKeys[pos.epSquare];
            }
        } else {
            finishSpecialPawnMove(pos, move, us);
        }
        break;
    case KING:
        pos.kingSquare[us] = to;
        if (pos.castlingRights) setCastlingRights(pos, pos.castlingRights & ~castlingRightsOf(us));
        if (kind == MOVE_CASTLE) moveCastlingRook(pos, us, to);
        break;
    case ROOK:
        if (pos.castlingRights) setCastlingRights(pos, pos.castlingRights & castlingMask[from]);
        break;
    default: break;
    }

    pos.key ^= sideKey;
    pos.sideToMove = them;
}

[[gnu::always_inline]] inline void unmakeMove(Position& pos, Move move, const UndoInfo& undo) {
    const int them = pos.sideToMove, us = them ^ 1;
    const int from = moveFrom(move), to = moveTo(move);
    const Move kind = moveKind(move);

    --pos.historyCount;
    pos.key = undo.key;
    pos.pawnKey = undo.pawnKey;
    pos.castlingRights = undo.castlingRights;
    pos.epSquare = undo.epSquare;
    pos.halfmoveClock = undo.halfmoveClock;

    const int code = pos.board[to], type = pieceType(code);
    const Bitboard fromTo = squareBit(from) | squareBit(to);
    pos.pieces[type] ^= fromTo;
    pos.colours[us] ^= fromTo;
    pos.board[from] = code;

    if (type == KING) {
        pos.kingSquare[us] = from;
        if (kind == MOVE_CASTLE) unmoveCastlingRook(pos, us, to);
    } else if (kind != MOVE_NORMAL) {
        undoSpecialPawnMove(pos, move, us, code);
    }

    if (undo.capturedType) {
        const int capturedCode = makePiece(them, undo.capturedType);
        pos.pieces[undo.capturedType] ^= squareBit(to);
        pos.colours[them] ^= squareBit(to);
        pos.board[to] = capturedCode;
        addScores(pos, capturedCode, to);
    } else {
        pos.board[to] = 0;
    }

    moveScores(pos, code, to, from);
    // Last, apart from its three neighbours restored above: written together,
    // the compiler packs the four into a vector, which costs more to build.
    pos.sideToMove = us;
}
