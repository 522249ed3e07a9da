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

// The exchange on the target square once it has come to real captures: the
// side to move next takes with its least valuable attacker each time, and
// either side stops when ahead. balance is what the mover has won so far.
// Out of line, like resolveExchange: few exchanges get this far.
[[gnu::noinline]] bool playExchange(const Position& pos, int to, int colour, Bitboard attackers,
                                    Bitboard occupied, int balance) {
    const int us = colour, them = colour ^ 1;
    const Bitboard enemy = pos.colours[them], own = pos.colours[us];
    const Bitboard diagonals = diagonalLines(to), straights = straightLines(to);
    const Bitboard diagonalSliders = (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & diagonals;
    const Bitboard straightSliders = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & straights;
    // Taking the piece on square off the board can only uncover a slider
    // behind it on the same line through the target, and only one that is
    // not attacking already.
    auto take = [&](int square) {
        const Bitboard bit = squareBit(square);
        attackers &= ~bit;
        occupied &= ~bit;
        if (diagonals & bit) {
            if (diagonalSliders & occupied & ~attackers)
                attackers |= bishopAttacks(to, occupied) & diagonalSliders & occupied;
        } else if (straights & bit) {
            if (straightSliders & occupied & ~attackers)
                attackers |= rookAttacks(to, occupied) & straightSliders & occupied;
        }
    };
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

// The sliders on the square's lines, which alone could join an exchange there
// from behind another piece.
Bitboard slidersOnLines(const Position& pos, int square) {
    return ((pos.pieces[BISHOP] | pos.pieces[QUEEN]) & diagonalLines(square)) |
           ((pos.pieces[ROOK] | pos.pieces[QUEEN]) & straightLines(square));
}

// isExchangeSafe past its early answers, given what the mover is worth more
// than its victim. Out of line so that those answers, which settle most moves,
// need no saved registers.
[[gnu::noinline]] bool resolveExchange(const Position& pos, Move move, int colour, int loss) {
    const int from = moveFrom(move), to = moveTo(move);

    const int us = colour, them = colour ^ 1;
    const Bitboard enemy = pos.colours[them], own = pos.colours[us];
    const Bitboard occupied = occupancy(pos) & ~squareBit(from);
    // Only sliders on the target's lines can ever join the exchange; without
    // any, the occupancy look-ups are skipped.
    if (loss > 3 && (knightAttacks[to] & pos.pieces[KNIGHT] & enemy)) return false;
    const Bitboard diagonalSliders =
        (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & diagonalLines(to) & occupied;
    const Bitboard diagonal = diagonalSliders ? bishopAttacks(to, occupied) & diagonalSliders : 0;
    if (loss > 3 && (diagonal & pos.pieces[BISHOP] & enemy)) return false;
    if (pawnAttacks[them][to] & pos.pieces[PAWN] & own) return true;
    const Bitboard straightSliders =
        (pos.pieces[ROOK] | pos.pieces[QUEEN]) & straightLines(to) & occupied;
    const Bitboard straight = straightSliders ? rookAttacks(to, occupied) & straightSliders : 0;
    if (loss > 5 && (straight & pos.pieces[ROOK] & enemy)) return false;

    const Bitboard attackers =
        (((knightAttacks[to] & pos.pieces[KNIGHT]) | (kingAttacks[to] & pos.pieces[KING])) &
         occupied) |
        diagonal | straight;
    if (!(attackers & enemy)) return true;
    // With no defender, and no own slider that taking a piece off could
    // uncover, the mover is lost for less than it is worth.
    if (!(attackers & own) && !(slidersOnLines(pos, to) & occupied & own & ~attackers))
        return false;
    return playExchange(pos, to, colour, attackers, occupied, -loss);
}

} // namespace

bool isExchangeSafe(const Position& pos, Move move, int colour, int attackerValue,
                    int victimValue) {
    const int to = moveTo(move);
    const Bitboard enemy = pos.colours[colour ^ 1];
    if (pawnAttacks[colour][to] & pos.pieces[PAWN] & enemy) return false;
    // With no enemy piece that could reach the target, were no line blocked,
    // the mover is safe. Sliders first: so ordered, the test saves no register.
    if (!((slidersOnLines(pos, to) | (knightAttacks[to] & pos.pieces[KNIGHT]) |
           (kingAttacks[to] & pos.pieces[KING])) &
          enemy))
        return true;
    return resolveExchange(pos, move, colour, attackerValue - victimValue);
}
