// SPDX-License-Identifier: GPL-3.0-or-later
// Zobrist keys, drawn once at start-up in a fixed order from a fixed seed so
// that every run of the engine gives every position the same key.
#include "board/zobrist.h"

#include <random>

uint64_t pieceKeys[2][8][64];
uint64_t epKeys[64];
uint64_t castlingKeys[16];
uint64_t sideKey;
int castlingMask[64];

namespace {

// The standard 32-bit Mersenne Twister; nothing else draws from it.
std::mt19937 keyGenerator(12345678);

// Two draws, low word first.
uint64_t random64() {
    uint64_t low = keyGenerator();
    uint64_t high = keyGenerator();
    return low | high << 32;
}

} // namespace

void initZobristKeys() {
    for (auto& colourKeys : pieceKeys)
        for (auto& typeKeys : colourKeys)
            for (uint64_t& key : typeKeys) key = random64();
    for (int square = 0; square < 64; ++square) {
        epKeys[square] = random64();
        castlingMask[square] = 15;
    }
    // A move from or onto a rook's home corner ends that rook's castling right.
    castlingMask[56] &= ~WHITE_QUEEN_SIDE;
    castlingMask[63] &= ~WHITE_KING_SIDE;
    castlingMask[0] &= ~BLACK_QUEEN_SIDE;
    castlingMask[7] &= ~BLACK_KING_SIDE;
    for (uint64_t& key : castlingKeys) key = random64();
    sideKey = random64();
}
