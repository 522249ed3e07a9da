// SPDX-License-Identifier: GPL-3.0-or-later
// Replies to a check: king steps, captures of the checker and blocks of its
// line, in a fixed order. Every move emitted is legal.
#include "board/attacks.h"
#include "board/legality.h"
#include "board/movegen.h"

namespace {

// A pawn move onto a last rank becomes four promotions, queen first.
inline int addPawnMove(int from, int to, Move* moves, int count) {
    if (squareBit(to) & (rankMask[0] | rankMask[7])) {
        moves[count++] = makePromotionMove(from, to, promotionBits(QUEEN));
        moves[count++] = makePromotionMove(from, to, promotionBits(KNIGHT));
        moves[count++] = makePromotionMove(from, to, promotionBits(ROOK));
        moves[count++] = makePromotionMove(from, to, promotionBits(BISHOP));
    } else {
        moves[count++] = makeMoveCode(from, to);
    }
    return count;
}

inline int addMoves(int from, Bitboard targets, Move* moves, int count) {
    while (targets) moves[count++] = makeMoveCode(from, popLowestSquare(targets));
    return count;
}

// The squares among near that the colour attacks over the occupancy: the
// whole attack of each piece that may reach them, found once for all.
Bitboard attackedAmong(const Position& pos, Bitboard near, int colour, Bitboard occupied) {
    const Bitboard attackers = pos.colours[colour];
    const Bitboard pawns = pos.pieces[PAWN] & attackers;
    // A pawn's capture off its edge file would wrap to the far side.
    Bitboard attacked = colour == WHITE ? (pawns >> 7 & ~fileMask[0]) | (pawns >> 9 & ~fileMask[7])
                                        : (pawns << 7 & ~fileMask[7]) | (pawns << 9 & ~fileMask[0]);
    attacked |= kingAttacks[pos.kingSquare[colour]];
    for (Bitboard set = pos.pieces[KNIGHT] & attackers; set;)
        attacked |= knightAttacks[popLowestSquare(set)];
    for (Bitboard set = (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & attackers; set;) {
        const int from = popLowestSquare(set);
        if (diagonalLines(from) & near) attacked |= bishopAttacks(from, occupied);
    }
    for (Bitboard set = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & attackers; set;) {
        const int from = popLowestSquare(set);
        if (straightLines(from) & near) attacked |= rookAttacks(from, occupied);
    }
    return attacked & near;
}

} // namespace

int generateEvasions(const Position& pos, Move* moves) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int king = pos.kingSquare[us];
    const Bitboard own = pos.colours[us], enemy = pos.colours[them];
    const Bitboard occupied = own | enemy;
    int count = 0;

    // Sliders must see through the king's square, or a step back along the
    // checking line would look safe.
    const Bitboard withoutKing = occupied ^ squareBit(king);
    const Bitboard steps = kingAttacks[king] & ~own;
    count = addMoves(king, steps & ~attackedAmong(pos, steps, them, withoutKing), moves, count);

    const KingLines lines = kingLines(pos);
    const Bitboard checkers = lines.sliderCheckers |
                              (pawnAttacks[us][king] & pos.pieces[PAWN] & enemy) |
                              (knightAttacks[king] & pos.pieces[KNIGHT] & enemy);
    // Against two checkers only the king can move; without a check there is
    // nothing to capture or block.
    if (!checkers || (checkers & (checkers - 1))) return count;

    const Bitboard movable = own & ~lines.pinned;
    const Bitboard pawns = pos.pieces[PAWN] & movable;
    const int checker = lowestSquare(checkers);

    for (Bitboard set = pawnAttacks[them][checker] & pawns; set;)
        count = addPawnMove(popLowestSquare(set), checker, moves, count);

    // Only a slider's line has squares between it and the king: a pawn or
    // knight checker has none.
    const Bitboard blocks = between[king][checker];
    const Bitboard targets = checkers | blocks;
    // Pawn pushes onto the block squares, all pushed at once; one square has
    // at most one, single or double, and they come in the order of their squares.
    const int forward = us == WHITE ? -8 : 8;
    auto pushed = [us](Bitboard set) { return us == WHITE ? set >> 8 : set << 8; };
    const Bitboard singles = pushed(pawns) & blocks;
    const Bitboard doublePushRow = us == WHITE ? rankMask[4] : rankMask[3];
    const Bitboard doubles = pushed(pushed(pawns) & ~occupied) & blocks & doublePushRow;
    for (Bitboard set = singles | doubles; set;) {
        const int to = popLowestSquare(set);
        if (squareBit(to) & singles)
            count = addPawnMove(to - forward, to, moves, count);
        else
            moves[count++] = makeMoveCode(to - 2 * forward, to);
    }

    for (Bitboard set = pos.pieces[KNIGHT] & movable; set;) {
        const int from = popLowestSquare(set);
        count = addMoves(from, knightAttacks[from] & targets, moves, count);
    }
    // A slider whose lines miss every target needs no look-up.
    for (Bitboard set = (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & movable; set;) {
        const int from = popLowestSquare(set);
        if (diagonalLines(from) & targets)
            count = addMoves(from, bishopAttacks(from, occupied) & targets, moves, count);
    }
    for (Bitboard set = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & movable; set;) {
        const int from = popLowestSquare(set);
        if (straightLines(from) & targets)
            count = addMoves(from, rookAttacks(from, occupied) & targets, moves, count);
    }

    if (pos.epSquare != NO_SQUARE) {
        for (Bitboard set = pawnAttacks[them][pos.epSquare] & pawns; set;) {
            const int from = popLowestSquare(set);
            if (!enPassantExposesKing(pos, from))
                moves[count++] = makeMoveCode(from, pos.epSquare, MOVE_EN_PASSANT);
        }
    }
    return count;
}
