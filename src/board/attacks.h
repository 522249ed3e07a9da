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

bool isSquareAttacked(const Position& pos, int square, int byColour, Bitboard occupied);
// The side to move is in check.
bool inCheck(const Position& pos);
// Asked before making a legal move: the move would leave the opponent in
// check, exactly as inCheck would say after makeMove.
bool givesCheck(const Position& pos, Move move);
// Asked right after makeMove: the side that just moved left its king attacked.
bool leftInCheck(const Position& pos);
// A stored move (hash move, killer, variation move) could be generated here.
bool isPseudoLegal(const Position& pos, Move move);
// The move does not lose material by the exchange on its target square.
bool isMoveSafe(const Position& pos, Move move, int colour);
