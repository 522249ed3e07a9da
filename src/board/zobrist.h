// SPDX-License-Identifier: GPL-3.0-or-later
// Zobrist keys of the position features and the castling masks drawn with them.
#pragma once

#include "board/position.h"

extern uint64_t pieceKeys[2][8][64];
extern uint64_t epKeys[64];
extern uint64_t castlingKeys[16];
extern uint64_t sideKey;
extern int castlingMask[64];

void initZobristKeys();

// The same keys by piece code (colour * 8 + type, the order they lie in), the
// one index the piece-square tables take too.
inline uint64_t (&pieceKeysByCode)[16][64] = reinterpret_cast<uint64_t (&)[16][64]>(pieceKeys);

// The key makeNullMove will give the position.
inline uint64_t keyAfterNullMove(const Position& pos) {
    const uint64_t key = pos.key ^ sideKey;
    return pos.epSquare != NO_SQUARE ? key ^ epKeys[pos.epSquare] : key;
}

// The key makeMove will give the position, known before the move is made so
// that what the next position reads can be fetched early. Forced in line: the
// search asks it before nearly every move it makes.
[[gnu::always_inline]] inline uint64_t keyAfterMove(const Position& pos, Move move) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int from = moveFrom(move), to = moveTo(move);
    const int code = pos.board[from], type = pieceType(code);
    const int capturedCode = pos.board[to];
    uint64_t key = pos.key ^ sideKey ^ pieceKeysByCode[code][from];
    if (pos.epSquare != NO_SQUARE) key ^= epKeys[pos.epSquare];
    if (capturedCode) key ^= pieceKeysByCode[capturedCode][to];
    // A castling right is still held only while its king and rook stand at
    // home, so any move from or onto the rook's corner ends it.
    if (pos.castlingRights) {
        int rights = pos.castlingRights & castlingMask[from] & castlingMask[to];
        if (type == KING) rights &= ~castlingRightsOf(us);
        key ^= castlingKeys[pos.castlingRights] ^ castlingKeys[rights];
    }
    // The common kind is tested first.
    const Move kind = moveKind(move);
    if (kind == MOVE_NORMAL) {
        key ^= pieceKeysByCode[code][to];
        if (type == PAWN && (to - from == 16 || from - to == 16)) key ^= epKeys[(from + to) / 2];
        return key;
    }
    switch (kind) {
    case MOVE_PROMOTION: return key ^ pieceKeysByCode[makePiece(us, promotionType(move))][to];
    case MOVE_EN_PASSANT:
        return key ^ pieceKeysByCode[makePiece(us, PAWN)][to] ^
               pieceKeysByCode[makePiece(them, PAWN)][enPassantVictim(from, to)];
    default: {
        const RookMove rook = castlingRookMove(to);
        return key ^ pieceKeysByCode[makePiece(us, KING)][to] ^
               pieceKeysByCode[makePiece(us, ROOK)][rook.from] ^
               pieceKeysByCode[makePiece(us, ROOK)][rook.to];
    }
    }
}
