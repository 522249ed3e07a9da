// SPDX-License-Identifier: GPL-3.0-or-later
// Attack tables (plain and magic sliding attacks) and the attack queries built
// on them: attacked squares, check, pseudo-legality of stored moves and the
// static exchange test.
#pragma once

#include "board/position.h"

extern Bitboard rankMask[8];
extern Bitboard fileMask[8];
extern Bitboard pawnAttacks[2][64];
extern Bitboard pawnPushes[2][64];
extern Bitboard knightAttacks[64];
extern Bitboard kingAttacks[64];
extern Bitboard between[64][64];

extern Bitboard rookMask[64];
extern Bitboard bishopMask[64];
extern const uint64_t rookMagic[64];
extern const uint64_t bishopMagic[64];
extern const int rookShift[64];
extern const int bishopShift[64];
extern int rookOffset[64];
extern int bishopOffset[64];
extern Bitboard rookTable[102400];
extern Bitboard bishopTable[5248];

void initAttackTables();

inline Bitboard rookAttacks(int square, Bitboard occupied) {
    return rookTable[rookOffset[square] +
                     (((occupied & rookMask[square]) * rookMagic[square]) >> rookShift[square])];
}

inline Bitboard bishopAttacks(int square, Bitboard occupied) {
    return bishopTable[bishopOffset[square] +
                       (((occupied & bishopMask[square]) * bishopMagic[square]) >>
                        bishopShift[square])];
}

// The lines through the square on an empty board. A slider off these lines
// can never reach the square, so a test against them spares the occupancy
// look-up; a table of their own takes one load, not two.
extern Bitboard diagonalLineSet[64];
extern Bitboard straightLineSet[64];
inline Bitboard diagonalLines(int square) { return diagonalLineSet[square]; }
inline Bitboard straightLines(int square) { return straightLineSet[square]; }

// The square is attacked by a man of byColour other than its king. In line:
// asked after nearly every move the search makes.
[[gnu::always_inline]] inline bool isSquareAttackedBesidesKing(const Position& pos, int square,
                                                               int byColour, Bitboard occupied) {
    const Bitboard attackers = pos.colours[byColour];
    if (pawnAttacks[byColour ^ 1][square] & pos.pieces[PAWN] & attackers) return true;
    if (knightAttacks[square] & pos.pieces[KNIGHT] & attackers) return true;
    // Most squares see no enemy slider even on an empty board.
    const Bitboard diagonal = (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & attackers;
    if ((diagonalLines(square) & diagonal) && (bishopAttacks(square, occupied) & diagonal))
        return true;
    const Bitboard straight = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & attackers;
    return (straightLines(square) & straight) && (rookAttacks(square, occupied) & straight);
}

[[gnu::always_inline]] inline bool isSquareAttacked(const Position& pos, int square, int byColour,
                                                    Bitboard occupied) {
    return isSquareAttackedBesidesKing(pos, square, byColour, occupied) ||
           (kingAttacks[square] & pos.pieces[KING] & pos.colours[byColour]);
}

// The pieces of byColour that attack the square over the occupancy.
inline Bitboard attackersOf(const Position& pos, int square, int byColour, Bitboard occupied) {
    return ((pawnAttacks[byColour ^ 1][square] & pos.pieces[PAWN]) |
            (knightAttacks[square] & pos.pieces[KNIGHT]) |
            (bishopAttacks(square, occupied) & (pos.pieces[BISHOP] | pos.pieces[QUEEN])) |
            (rookAttacks(square, occupied) & (pos.pieces[ROOK] | pos.pieces[QUEEN])) |
            (kingAttacks[square] & pos.pieces[KING])) &
           pos.colours[byColour];
}

// The tests of castling to one side that need no move: the colour holds the
// right, the squares between king and rook are empty, and the square the king
// crosses is not attacked. Whether the king stands in check, and whether it
// lands on an attacked square, are asked where they matter.
inline bool castlingPathOpen(const Position& pos, int us, bool kingSide, Bitboard occupied) {
    const int rights = castlingRightsAsWhite(pos.castlingRights, us);
    const int base = pos.kingSquare[us] & ~7;
    if (kingSide)
        return (rights & WHITE_KING_SIDE) &&
               !(occupied & (squareBit(base + 5) | squareBit(base + 6))) &&
               !isSquareAttacked(pos, base + 5, us ^ 1, occupied);
    return (rights & WHITE_QUEEN_SIDE) &&
           !(occupied & (squareBit(base + 1) | squareBit(base + 2) | squareBit(base + 3))) &&
           !isSquareAttacked(pos, base + 3, us ^ 1, occupied);
}

// The side to move is in check. Never by the king: no position read or
// reached by legal moves has the kings side by side.
inline bool inCheck(const Position& pos) {
    return isSquareAttackedBesidesKing(pos, pos.kingSquare[pos.sideToMove], pos.sideToMove ^ 1,
                                       occupancy(pos));
}
// Asked before making a legal move: the move would leave the opponent in
// check, exactly as inCheck would say after makeMove.
bool givesCheck(const Position& pos, Move move);
// Asked right after makeMove: the side that just moved left its king attacked.
inline bool leftInCheck(const Position& pos) {
    return isSquareAttacked(pos, pos.kingSquare[pos.sideToMove ^ 1], pos.sideToMove,
                            occupancy(pos));
}
// A stored move (hash move, killer, variation move) could be generated here.
bool isPseudoLegal(const Position& pos, Move move);
// Exchange units by piece type, not the evaluation's centipawns.
constexpr int EXCHANGE_VALUE[8] = {0, 1, 3, 3, 5, 10, 10000, 0};
// isMoveSafe for a move that risks more than it takes: the exchange itself,
// given the exchange values of the moving piece and of what it takes.
bool isExchangeSafe(const Position& pos, Move move, int colour, int attackerValue, int victimValue);
// The move does not lose material by the exchange on its target square. In
// line: most captures take at least what they risk and need no exchange.
inline bool isMoveSafe(const Position& pos, Move move, int colour) {
    const int attackerValue = EXCHANGE_VALUE[pieceType(pos.board[moveFrom(move)])];
    const int victimValue = EXCHANGE_VALUE[pieceType(pos.board[moveTo(move)])];
    return attackerValue <= victimValue || moveKind(move) == MOVE_EN_PASSANT ||
           isExchangeSafe(pos, move, colour, attackerValue, victimValue);
}
