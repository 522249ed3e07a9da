// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the check-evasion generator and the legal-move filter.
#pragma once

#include "board/attacks.h"

// The enemy sliders giving check along the king's lines, and the pieces of
// the side to move that alone stand between their king and an enemy slider:
// both come from one walk over the sliders on the king's lines.
struct KingLines {
    Bitboard sliderCheckers;
    Bitboard pinned;
};

inline KingLines kingLines(const Position& pos) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int king = pos.kingSquare[us];
    const Bitboard occupied = occupancy(pos), own = pos.colours[us];
    const Bitboard enemy = pos.colours[them];
    Bitboard snipers = (straightLines(king) & (pos.pieces[ROOK] | pos.pieces[QUEEN]) & enemy) |
                       (diagonalLines(king) & (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & enemy);
    KingLines lines{0, 0};
    while (snipers) {
        const int sniper = popLowestSquare(snipers);
        const Bitboard blockers = between[king][sniper] & occupied;
        if (!blockers) lines.sliderCheckers |= squareBit(sniper);
        // At most one blocker; none leaves nothing to pin.
        if (!(blockers & (blockers - 1))) lines.pinned |= blockers & own;
    }
    return lines;
}

inline Bitboard pinnedPieces(const Position& pos) { return kingLines(pos).pinned; }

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
