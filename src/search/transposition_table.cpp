// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/transposition_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "search/search.h"

TranspositionEntry* transpositionTable = nullptr;
uint64_t ttMask = 0;
int ttGeneration = 0;
uint64_t* ttWrittenParts = nullptr;

namespace {

size_t ttEntryCount = 0;
// The entries and, after them, the written parts' bits: one block, cleared at once.
size_t ttBlockBytes = 0;

// Replacement without a lock match: an entry of an older generation goes
// first, then the shallowest, then the first of the bucket. The order key
// holds whether the entry is of the current generation in bit 18, its depth
// in bits 2-9 and its place in the bucket in bits 0-1; every key is below
// the one the walk starts from.
constexpr int CURRENT_GENERATION_BIT = 1 << 18;
constexpr int ORDER_KEY_BITS = CURRENT_GENERATION_BIT | 0xff << 2 | 3;
constexpr int NO_VICTIM_KEY = 2 * CURRENT_GENERATION_BIT;

} // namespace

void ttAllocate(size_t budgetBytes) {
    size_t wanted = budgetBytes / sizeof(TranspositionEntry);
    size_t powerOfTwo = 1;
    while (powerOfTwo < wanted) powerOfTwo *= 2;
    freeLargeBlock(transpositionTable, ttBlockBytes);
    ttEntryCount = powerOfTwo / 2;
    const size_t partsOffset = (ttEntryCount * sizeof(TranspositionEntry) + 7) & ~size_t{7};
    const size_t partWords = (ttEntryCount >> TT_PART_SHIFT) / 64 + 1;
    ttBlockBytes = partsOffset + partWords * sizeof(uint64_t);
    transpositionTable = static_cast<TranspositionEntry*>(allocateLargeBlock(ttBlockBytes));
    // Without its table the engine cannot search at all: say so and end.
    if (transpositionTable == nullptr) {
        std::fprintf(stderr, "korvane: cannot allocate the transposition table\n");
        std::exit(1);
    }
    // The block comes zero-filled with its pages in place: an empty table
    // that the first search need not fault in.
    ttMask = (ttEntryCount - 1) & ~uint64_t{3};
    ttWrittenParts =
        reinterpret_cast<uint64_t*>(reinterpret_cast<char*>(transpositionTable) + partsOffset);
}

void ttClear() { std::memset(transpositionTable, 0, ttBlockBytes); }

void ttAdvanceGeneration() { ttGeneration = (ttGeneration + 1) % GENERATION_COUNT; }

void ttStore(uint64_t key, int score, Move move, int depth, int bound) {
    // Truncated toward zero, and a negative depth stores as 0.
    const int plies = depth < 0 ? 0 : depth / ONE_PLY;
    const uint32_t lock = ttLockOf(key);
    TranspositionEntry* bucket = transpositionTable + (key & ttMask);
    const int currentFlags = ttGeneration << GENERATION_SHIFT;
    const uint64_t part = ttPartOf(key);
    const uint64_t partBit = uint64_t{1} << (part % 64);
    const bool partWritten = ttWrittenParts[part / 64] & partBit;
    ttWrittenParts[part / 64] |= partBit;
    // The complement of the current generation, in the place of an entry's
    // generation bits once its depth and flags are read as one number.
    static_assert(GENERATION_COUNT == 16 && GENERATION_SHIFT == 4);
    const int otherGenerations = (GENERATION_COUNT - 1 - ttGeneration) << (8 + GENERATION_SHIFT);
    // The least order key is the first entry of the lowest order, found
    // without a branch.
    int victimKey = NO_VICTIM_KEY;
    // In an unwritten part every entry is empty, and the walk would take the
    // first, lock match or not: so it is taken without reading the bucket.
    if (!partWritten) victimKey = 0;
    for (int i = 0; i < 4 && partWritten; ++i) {
        TranspositionEntry& entry = bucket[i];
        if (entry.lock == lock) {
            if (plies >= entry.depth) {
                victimKey = i;
                break;
            }
            // A deeper result stays; it only gains a move if it had none.
            if (entry.move == 0) entry.move = move;
            return;
        }
        // The generation bits read all ones exactly for the current
        // generation, and adding one to them then carries into bit 16; times
        // four, the place fits below the depth.
        const int depthAndFlags = (entry.depth | entry.flags << 8) ^ otherGenerations;
        victimKey = std::min(victimKey, ((depthAndFlags + (1 << 12)) * 4 + i) & ORDER_KEY_BITS);
    }
    TranspositionEntry& chosen = bucket[victimKey & 3];
    chosen.lock = lock;
    chosen.move = move;
    chosen.score = static_cast<int16_t>(score);
    chosen.depth = static_cast<uint8_t>(plies);
    chosen.flags = static_cast<uint8_t>(currentFlags | bound);
}
