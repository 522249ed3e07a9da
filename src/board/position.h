// SPDX-License-Identifier: GPL-3.0-or-later
// The board vocabulary: colours, pieces, squares, bitboards, the move code and
// its rules (promotion, en passant, castling), the position record, the bit
// operations every set walk uses, and the FEN reader. Playing moves on a
// position is board/make_move.h.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

using Bitboard = uint64_t;
using Move = uint16_t;

constexpr int WHITE = 0;
constexpr int BLACK = 1;

constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int BISHOP = 3;
constexpr int ROOK = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;

constexpr int NO_SQUARE = -1;

constexpr Move MOVE_NORMAL = 0x0000;
constexpr Move MOVE_PROMOTION = 0x4000;
constexpr Move MOVE_CASTLE = 0x8000;
constexpr Move MOVE_EN_PASSANT = 0xC000;
constexpr Move MOVE_KIND_MASK = 0xC000;
constexpr Move NO_MOVE = 0;

// Castling-right bits.
constexpr int WHITE_KING_SIDE = 1;
constexpr int WHITE_QUEEN_SIDE = 2;
constexpr int BLACK_KING_SIDE = 4;
constexpr int BLACK_QUEEN_SIDE = 8;

// Both castling rights of a colour.
constexpr int castlingRightsOf(int colour) {
    return colour == WHITE ? WHITE_KING_SIDE | WHITE_QUEEN_SIDE
                           : BLACK_KING_SIDE | BLACK_QUEEN_SIDE;
}
// The colour's castling rights in the places of White's, so that
// WHITE_KING_SIDE and WHITE_QUEEN_SIDE test them for either colour.
constexpr int castlingRightsAsWhite(int rights, int colour) { return rights >> (2 * colour); }

// Room for the keys of the positions since the last irreversible move plus the
// plies a search adds on top. Readers never look further back than the
// halfmove clock (below 100 whenever they look), so when the history is full
// the oldest half can be dropped without changing any result.
constexpr int KEY_HISTORY_SIZE = 1024;

struct Position {
    uint64_t key;
    uint64_t pawnKey;
    Bitboard pieces[8];
    Bitboard colours[2];
    int32_t kingSquare[2];
    int32_t openingScore;
    int32_t endgameScore;
    int32_t castlingRights;
    int32_t halfmoveClock;
    int32_t sideToMove;
    int32_t epSquare;
    int32_t board[64];
    int32_t historyCount;
    uint64_t keyHistory[KEY_HISTORY_SIZE];
};

struct UndoInfo {
    uint64_t key;
    uint64_t pawnKey;
    int32_t capturedType;
    int32_t castlingRights;
    int32_t epSquare;
    int32_t halfmoveClock;
};

constexpr int fileOf(int square) { return square & 7; }
constexpr int rowOf(int square) { return square >> 3; }
constexpr Bitboard squareBit(int square) { return Bitboard{1} << square; }
constexpr int pieceType(int code) { return code & 7; }
constexpr int pieceColour(int code) { return code >> 3; }
constexpr int makePiece(int colour, int type) { return colour * 8 + type; }

constexpr int moveFrom(Move m) { return m & 63; }
constexpr int moveTo(Move m) { return (m >> 6) & 63; }
constexpr Move moveKind(Move m) { return m & MOVE_KIND_MASK; }
constexpr int promotionType(Move m) { return ((m >> 12) & 3) + 2; }
constexpr Move makeMoveCode(int from, int to, Move kind = MOVE_NORMAL) {
    return static_cast<Move>(from | to << 6 | kind);
}
// The promotion piece bits (12-13) for a piece type: the inverse of promotionType.
constexpr Move promotionBits(int type) { return static_cast<Move>((type - KNIGHT) << 12); }
constexpr Move makePromotionMove(int from, int to, int pieceBits) {
    return static_cast<Move>(from | to << 6 | pieceBits | MOVE_PROMOTION);
}

// The square of the pawn an en-passant capture takes: next to the capturer's
// from-square, behind its to-square as the capturer sees it.
constexpr int enPassantVictim(int from, int to) { return to < from ? to + 8 : to - 8; }

// A castling move is the king's, to the g-file (king side) or the c-file
// (queen side) of its rank.
constexpr bool KING_SIDE = true;
constexpr bool QUEEN_SIDE = false;
constexpr int castlingTarget(int kingSquare, bool kingSide) {
    return (kingSquare & ~7) + (kingSide ? 6 : 2);
}
constexpr bool isKingSideCastling(int kingTo) { return fileOf(kingTo) == 6; }

// The rook's half of a castling move, from the king's to-square: from the
// corner of that side to the square the king crosses.
struct RookMove {
    int from, to;
};
constexpr RookMove castlingRookMove(int kingTo) {
    const int base = kingTo & ~7;
    return isKingSideCastling(kingTo) ? RookMove{base + 7, base + 5} : RookMove{base, base + 3};
}

inline Bitboard occupancy(const Position& pos) { return pos.colours[WHITE] | pos.colours[BLACK]; }

constexpr uint64_t DE_BRUIJN_MULTIPLIER = 0x218a392cd3d5dbf;

// bitScanTable[(DE_BRUIJN_MULTIPLIER << i) >> 58] = i: each 6-bit window of the
// sequence occurs once, so the top bits of the product name the lowest bit.
inline constexpr std::array<int32_t, 64> bitScanTable = [] {
    std::array<int32_t, 64> table{};
    for (int i = 0; i < 64; ++i) table[(DE_BRUIJN_MULTIPLIER << i) >> 58] = i;
    return table;
}();

// Index of the lowest member of a non-empty set: one bit-scan instruction on
// the processors that have one, the multiplication and table elsewhere.
inline int lowestSquare(Bitboard b) {
#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__)
    return std::countr_zero(b);
#else
    return bitScanTable[((b & (~b + 1)) * DE_BRUIJN_MULTIPLIER) >> 58];
#endif
}

// Number of members of a set. Without the processor's bit-count instruction
// the library's version is a call out of line, so the evaluation's many counts
// use this in-line one instead. Every 64-bit ARM processor counts with its
// vector unit, which the library's version uses in line.
inline int countBits(Bitboard b) {
#if defined(__POPCNT__) || defined(__aarch64__)
    return std::popcount(b);
#else
    b -= (b >> 1) & 0x5555555555555555;
    b = (b & 0x3333333333333333) + ((b >> 2) & 0x3333333333333333);
    b = (b + (b >> 4)) & 0x0f0f0f0f0f0f0f0f;
    return static_cast<int>((b * 0x0101010101010101) >> 56);
#endif
}

inline int popLowestSquare(Bitboard& b) {
    int square = lowestSquare(b);
    b &= b - 1;
    return square;
}

// Sets the position from FEN text. A text that cannot describe a real position
// is refused: the result is false and the position is left unchanged.
bool readFen(Position& pos, std::string_view text);
