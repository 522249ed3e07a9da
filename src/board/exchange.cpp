// SPDX-License-Identifier: GPL-3.0-or-later
// The static exchange test: does a move lose material on its target square?
#include "board/attacks.h"

namespace {

// The least valuable of the given attackers, knights first and pawns never;
// false when there is none.
bool takeLeastValuable(const Position& pos, Bitboard attackers, int& square, int& value) {
    if (!attackers) return false;
    for (int type = KNIGHT; type <= KING; ++type) {
        Bitboard candidates = attackers & pos.pieces[type];
        if (candidates) {
            square = lowestSquare(candidates);
            value = EXCHANGE_VALUE[type];
            return true;
        }
    }
    return false;
}

// isExchangeSafe past its early answers, given what the mover is worth more
// than its victim. Out of line so that those answers, which settle most moves,
// need no saved registers.
[[gnu::noinline]] bool resolveExchange(const Position& pos, Move move, int colour, int loss) {
    const int from = moveFrom(move), to = moveTo(move);

    const int us = colour, them = colour ^ 1;
    const Bitboard enemy = pos.colours[them], own = pos.colours[us];
    Bitboard occupied = occupancy(pos) & ~squareBit(from);
    // Only sliders on the target's lines can ever join the exchange; without
    // any, the occupancy look-ups are skipped.
    const Bitboard diagonals = diagonalLines(to), straights = straightLines(to);
    if (loss > 3 && (knightAttacks[to] & pos.pieces[KNIGHT] & enemy)) return false;
    const Bitboard diagonalSliders =
        (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & diagonals & occupied;
    const Bitboard straightSliders = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & straights & occupied;
    auto diagonalSeeing = [&] {
        return diagonalSliders & occupied ? bishopAttacks(to, occupied) & diagonalSliders & occupied
                                          : 0;
    };
    auto straightSeeing = [&] {
        return straightSliders & occupied ? rookAttacks(to, occupied) & straightSliders & occupied
                                          : 0;
    };
    const Bitboard diagonal = diagonalSeeing();
    if (loss > 3 && (diagonal & pos.pieces[BISHOP] & enemy)) return false;
    if (pawnAttacks[them][to] & pos.pieces[PAWN] & own) return true;
    const Bitboard straight = straightSeeing();
    if (loss > 5 && (straight & pos.pieces[ROOK] & enemy)) return false;

    Bitboard attackers =
        (((knightAttacks[to] & pos.pieces[KNIGHT]) | (kingAttacks[to] & pos.pieces[KING])) &
         occupied) |
        diagonal | straight;
    if (!(attackers & enemy)) return true;
    // With no defender, and no own slider that taking a piece off could
    // uncover, the mover is lost for less than it is worth.
    if (!(attackers & own) && !((diagonalSliders | straightSliders) & own & ~attackers))
        return false;

    // Taking the piece on square off the board can only uncover a slider
    // behind it on the same line through the target, and only one that is
    // not attacking already.
    auto take = [&](int square) {
        const Bitboard bit = squareBit(square);
        attackers &= ~bit;
        occupied &= ~bit;
        if (diagonals & bit) {
            if (diagonalSliders & occupied & ~attackers) attackers |= diagonalSeeing();
        } else if (straights & bit) {
            if (straightSliders & occupied & ~attackers) attackers |= straightSeeing();
        }
    };
    int balance = -loss;
    int square = 0, value = 0;
    for (;;) {
        if (!takeLeastValuable(pos, attackers & enemy, square, value)) return true;
        balance += value;
        if (balance < 0) return false;
        take(square);

        if (!takeLeastValuable(pos, attackers & own, square, value)) return false;
        balance -= value;
        if (balance >= 0) return true;
        take(square);
    }
}

} // namespace

bool isExchangeSafe(const Position& pos, Move move, int colour, int attackerValue,
                    int victimValue) {
    const int to = moveTo(move);
    const Bitboard enemy = pos.colours[colour ^ 1];
    if (pawnAttacks[colour][to] & pos.pieces[PAWN] & enemy) return false;
    // With no enemy piece that could reach the target, were no line blocked,
    // the mover is safe. Sliders first: so ordered, the test saves no register.
    if (!(((diagonalLines(to) & (pos.pieces[BISHOP] | pos.pieces[QUEEN])) |
           (straightLines(to) & (pos.pieces[ROOK] | pos.pieces[QUEEN])) |
           (knightAttacks[to] & pos.pieces[KNIGHT]) | (kingAttacks[to] & pos.pieces[KING])) &
          enemy))
        return true;
    return resolveExchange(pos, move, colour, attackerValue - victimValue);
}
