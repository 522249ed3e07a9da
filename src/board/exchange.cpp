// SPDX-License-Identifier: GPL-3.0-or-later
// The static exchange test: does a move lose material on its target square?
#include "board/attacks.h"

namespace {

// The least valuable of the given attackers, knights first and pawns never;
// false when there is none.
bool takeLeastValuable(const Position& pos, Bitboard attackers, int& square, int& value) {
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

} // namespace

bool isExchangeSafe(const Position& pos, Move move, int colour, int attackerValue,
                    int victimValue) {
    const int from = moveFrom(move), to = moveTo(move);

    const int us = colour, them = colour ^ 1;
    const Bitboard enemy = pos.colours[them], own = pos.colours[us];
    if (pawnAttacks[us][to] & pos.pieces[PAWN] & enemy) return false;

    const int loss = attackerValue - victimValue;
    Bitboard occupied = occupancy(pos) & ~squareBit(from);
    // Only sliders on the target's lines can ever join the exchange; without
    // any, the occupancy look-ups are skipped.
    const Bitboard diagonalSliders = (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & diagonalLines(to);
    const Bitboard straightSliders = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & straightLines(to);
    if (loss > 3 && (knightAttacks[to] & pos.pieces[KNIGHT] & enemy)) return false;
    if (loss > 3 && (diagonalSliders & pos.pieces[BISHOP] & enemy) &&
        (bishopAttacks(to, occupied) & pos.pieces[BISHOP] & enemy))
        return false;
    if (pawnAttacks[them][to] & pos.pieces[PAWN] & own) return true;
    if (loss > 5 && (straightSliders & pos.pieces[ROOK] & enemy) &&
        (rookAttacks(to, occupied) & pos.pieces[ROOK] & enemy))
        return false;

    auto slidersSeeing = [&] {
        Bitboard seen = 0;
        if (diagonalSliders & occupied) seen |= bishopAttacks(to, occupied) & diagonalSliders;
        if (straightSliders & occupied) seen |= rookAttacks(to, occupied) & straightSliders;
        return seen & occupied;
    };
    Bitboard attackers = (knightAttacks[to] & pos.pieces[KNIGHT]) |
                         (kingAttacks[to] & pos.pieces[KING]) | slidersSeeing();
    attackers &= occupied;
    if (!attackers) return true;

    int balance = victimValue - attackerValue;
    int square = 0, value = 0;
    for (;;) {
        if (!takeLeastValuable(pos, attackers & enemy, square, value)) return true;
        attackers &= ~squareBit(square);
        occupied &= ~squareBit(square);
        balance += value;
        if (balance < 0) return false;
        attackers |= slidersSeeing();

        if (!takeLeastValuable(pos, attackers & own, square, value)) return false;
        attackers &= ~squareBit(square);
        occupied &= ~squareBit(square);
        balance -= value;
        if (balance >= 0) return true;
        attackers |= slidersSeeing();
    }
}
