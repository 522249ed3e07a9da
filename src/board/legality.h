// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the check-evasion generator and the legal-move filter.
#pragma once

#include "board/attacks.h"

// Pieces of the side to move that alone stand between their king and an
// enemy slider on the king's line.
inline Bitboard pinnedPieces(const Position& pos) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int king = pos.kingSquare[us];
    const Bitboard occupied = occupancy(pos), own = pos.colours[us];
    const Bitboard enemy = pos.colours[them];
    Bitboard snipers = (straightLines(king) & (pos.pieces[ROOK] | pos.pieces[QUEEN]) & enemy) |
                       (diagonalLines(king) & (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & enemy);
    Bitboard pinned = 0;
    while (snipers) {
        const Bitboard blockers = between[king][popLowestSquare(snipers)] & occupied;
        if (blockers && !(blockers & (blockers - 1))) pinned |= blockers & own;
    }
    return pinned;
}

// The en-passant capture by the pawn on from leaves the mover's king attacked:
// both pawns leave their squares and the capturing pawn lands on the
// en-passant square.
inline bool enPassantExposesKing(const Position& pos, int from) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int king = pos.kingSquare[us];
    const int to = pos.epSquare;
    const int captured = enPassantVictim(from, to);
    const Bitboard occupied =
        (occupancy(pos) ^ squareBit(from) ^ squareBit(captured)) | squareBit(to);
    return (attackersOf(pos, king, them, occupied) & ~squareBit(captured)) != 0;
}
