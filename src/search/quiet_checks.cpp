// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/quiet_checks.h"

#include "board/attacks.h"

namespace {

// The squares of a8's colour: those whose file and row numbers sum to an even number.
constexpr Bitboard SQUARES_OF_A8_COLOUR = 0xAA55AA55AA55AA55;

struct CheckList {
    Move* moves;
    int count;

    void add(int from, int to) {
        if (count < QUIET_CHECK_CAPACITY) moves[count++] = makeMoveCode(from, to);
    }
    void addAll(int from, Bitboard targets) {
        while (targets) add(from, popLowestSquare(targets));
    }
};

// A pawn of us that would attack the king from g: pushed there from the square
// behind g, or double-pushed there from its second rank.
void addPawnChecks(const Position& pos, int us, int king, Bitboard empty, CheckList& list) {
    int them = us ^ 1;
    int doublePushRow = us == WHITE ? 4 : 3;
    int ourPawn = makePiece(us, PAWN);
    Bitboard targets = pawnAttacks[them][king] & empty;
    while (targets) {
        int g = popLowestSquare(targets);
        if (pawnPushes[them][g] == 0) continue;
        int behind = lowestSquare(pawnPushes[them][g]);
        if (pos.board[behind] == 0) {
            int start = us == WHITE ? g + 16 : g - 16;
            if (rowOf(g) == doublePushRow && pos.board[start] == ourPawn) list.add(start, g);
        } else if (pos.board[behind] == ourPawn) {
            list.add(behind, g);
        }
    }
}

// The moves of our piece on r that shield the king from our slider on q and
// that open the line by leaving it.
void addUncoveringMoves(const Position& pos, int us, int q, int r, Bitboard line, Bitboard empty,
                        CheckList& list) {
    Bitboard occupied = ~empty;
    int sliderType = pieceType(pos.board[q]);
    switch (pieceType(pos.board[r])) {
    case PAWN: {
        int seventhRow = us == WHITE ? 1 : 6;
        int secondRow = us == WHITE ? 6 : 1;
        if (rowOf(r) == seventhRow || (pawnPushes[us][r] & empty) == 0) break;
        int single = lowestSquare(pawnPushes[us][r]);
        if ((line & squareBit(single)) == 0) list.add(r, single);
        if (rowOf(r) == secondRow) {
            Bitboard doubleTarget = pawnPushes[us][single] & empty & ~line;
            if (doubleTarget) list.add(r, lowestSquare(doubleTarget));
        }
        break;
    }
    case KNIGHT: list.addAll(r, knightAttacks[r] & empty); break;
    case BISHOP:
        if (sliderType == ROOK) list.addAll(r, bishopAttacks(r, occupied) & empty);
        break;
    case ROOK:
        if (sliderType == BISHOP) list.addAll(r, rookAttacks(r, occupied) & empty);
        break;
    case KING: list.addAll(r, kingAttacks[r] & empty & ~line); break;
    default: break;
    }
}

} // namespace

int generateQuietChecks(const Position& pos, Move* moves) {
    CheckList list{moves, 0};
    int us = pos.sideToMove;
    int king = pos.kingSquare[us ^ 1];
    Bitboard own = pos.colours[us];
    Bitboard occupied = occupancy(pos);
    Bitboard empty = ~occupied;

    addPawnChecks(pos, us, king, empty, list);

    Bitboard knights = pos.pieces[KNIGHT] & own;
    while (knights) {
        int from = popLowestSquare(knights);
        list.addAll(from, knightAttacks[from] & knightAttacks[king] & empty);
    }

    // The squares that see the king along a line and hold no enemy piece: a
    // slider checks from one that is empty, or uncovers a check by leaving one.
    const Bitboard notEnemy = empty | own;
    const Bitboard kingDiagonals = bishopAttacks(king, occupied) & notEnemy;
    const Bitboard kingLines = rookAttacks(king, occupied) & notEnemy;
    // A bishop never leaves the colour of its square: one on the other colour
    // from the king's can neither give check nor uncover one.
    const Bitboard kingColour =
        squareBit(king) & SQUARES_OF_A8_COLOUR ? SQUARES_OF_A8_COLOUR : ~SQUARES_OF_A8_COLOUR;
    Bitboard sliders =
        ((pos.pieces[BISHOP] & kingColour) | pos.pieces[ROOK] | pos.pieces[QUEEN]) & own;
    while (sliders) {
        int q = popLowestSquare(sliders);
        // A slider whose lines miss the king's skips the occupancy look-up.
        Bitboard targets = 0;
        switch (pieceType(pos.board[q])) {
        case BISHOP:
            if (diagonalLines(q) & kingDiagonals)
                targets = bishopAttacks(q, occupied) & kingDiagonals;
            break;
        case ROOK:
            if (straightLines(q) & kingLines) targets = rookAttacks(q, occupied) & kingLines;
            break;
        default:
            if ((diagonalLines(q) | straightLines(q)) & (kingDiagonals | kingLines))
                targets = (bishopAttacks(q, occupied) | rookAttacks(q, occupied)) &
                          (kingDiagonals | kingLines);
            break;
        }
        if (!targets) continue;
        Bitboard line = between[q][king];
        while (targets) {
            int r = popLowestSquare(targets);
            if (empty & squareBit(r))
                list.add(q, r);
            else if ((own & line & squareBit(r)) != 0)
                addUncoveringMoves(pos, us, q, r, line, empty, list);
        }
    }
    return list.count;
}
