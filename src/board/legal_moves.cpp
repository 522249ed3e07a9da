// SPDX-License-Identifier: GPL-3.0-or-later
// The legal moves of a position, in the order of the generators.
#include "board/attacks.h"
#include "board/legality.h"
#include "board/movegen.h"

namespace {

// After castling the king stands on its destination with the rook beside it;
// that square must not be attacked.
bool castlingLeavesKingSafe(const Position& pos, Move move) {
    const int from = moveFrom(move), to = moveTo(move);
    const RookMove rook = castlingRookMove(to);
    const Bitboard occupied = occupancy(pos) ^ squareBit(from) ^ squareBit(to) ^
                              squareBit(rook.from) ^ squareBit(rook.to);
    return !isSquareAttacked(pos, to, pos.sideToMove ^ 1, occupied);
}

} // namespace

// Out of check the candidates are the quiet moves and then the captures, and a
// move is kept when it does not leave the king attacked. Instead of making
// each move, pins and the king's target squares are tested directly, which
// keeps exactly the moves a make-and-test filter would keep.
int generateLegalMoves(Position& pos, Move* moves) {
    if (inCheck(pos)) return generateEvasions(pos, moves);

    int16_t scores[MAX_MOVES];
    int count = generateQuiets(pos, moves);
    count += generateCaptures(pos, moves + count, scores);

    const int us = pos.sideToMove, them = us ^ 1;
    const int king = pos.kingSquare[us];
    const Bitboard pinned = pinnedPieces(pos);
    const Bitboard withoutKing = occupancy(pos) ^ squareBit(king);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Move move = moves[i];
        const int from = moveFrom(move), to = moveTo(move);
        bool legal;
        if (from == king)
            legal = moveKind(move) == MOVE_CASTLE ? castlingLeavesKingSafe(pos, move)
                                                  : !isSquareAttacked(pos, to, them, withoutKing);
        else if (moveKind(move) == MOVE_EN_PASSANT)
            legal = !enPassantExposesKing(pos, from);
        else
            // A pinned piece may only move along the line through its king.
            legal = !(pinned & squareBit(from)) || (between[king][to] & squareBit(from)) ||
                    (between[king][from] & squareBit(to));
        if (legal) moves[kept++] = move;
    }
    return kept;
}
