// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/transposition_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "search/search.h"

TranspositionEntry* transpositionTable = nullptr;
uint64_t ttMask = 0;
int ttGeneration = 0;

namespace {

size_t ttEntryCount = 0;

constexpr uint32_t lockOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }

// Replacement without a lock match: the entry of the lowest value goes, its
// depth in plies plus this for an entry of the current generation, so that an
// older entry goes first. Every value is below the one the walk starts from.
constexpr int CURRENT_GENERATION_WORTH = 256;
constexpr int NO_VICTIM_VALUE = 512;

} // namespace

void ttAllocate(size_t budgetBytes) {
    size_t wanted = budgetBytes / sizeof(TranspositionEntry);
    size_t powerOfTwo = 1;
    while (powerOfTwo < wanted) powerOfTwo *= 2;
    freeLargeBlock(transpositionTable, ttEntryCount * sizeof(TranspositionEntry));
    ttEntryCount = powerOfTwo / 2;
    transpositionTable = static_cast<TranspositionEntry*>(
        allocateLargeBlock(ttEntryCount * sizeof(TranspositionEntry)));
    // Without its table the engine cannot search at all: say so and end.
    if (transpositionTable == nullptr) {
        std::fprintf(stderr, "korvane: cannot allocate the transposition table\n");
        std::exit(1);
    }
    // The block comes zero-filled with its pages in place: an empty table
    // that the first search need not fault in.
    ttMask = (ttEntryCount - 1) & ~uint64_t{3};
}

void ttClear() { std::memset(transpositionTable, 0, ttEntryCount * sizeof(TranspositionEntry)); }

void ttAdvanceGeneration() { ttGeneration = (ttGeneration + 1) % GENERATION_COUNT; }

TranspositionEntry* ttProbe(uint64_t key) {
    TranspositionEntry* bucket = transpositionTable + (key & ttMask);
    for (int i = 0; i < 4; ++i)
        if (bucket[i].lock == lockOf(key)) return &bucket[i];
    return nullptr;
}

void ttStore(uint64_t key, int score, Move move, int depth, int bound) {
    // Truncated toward zero, and a negative depth stores as 0.
    const int plies = depth < 0 ? 0 : depth / ONE_PLY;
    const uint32_t lock = lockOf(key);
    TranspositionEntry* bucket = transpositionTable + (key & ttMask);
    TranspositionEntry* victim = nullptr;
    int victimValue = NO_VICTIM_VALUE;
    for (int i = 0; i < 4; ++i) {
        TranspositionEntry& entry = bucket[i];
        if (entry.lock == lock) {
            if (plies >= entry.depth) {
                victim = &entry;
                break;
            }
            // A deeper result stays; it only gains a move if it had none.
            if (entry.move == 0) entry.move = move;
            return;
        }
        int value =
            entry.depth + (ttGenerationOf(entry) == ttGeneration ? CURRENT_GENERATION_WORTH : 0);
        if (value < victimValue) {
            victimValue = value;
            victim = &entry;
        }
    }
    victim->lock = lockOf(key);
    victim->move = move;
    victim->score = static_cast<int16_t>(score);
    victim->depth = static_cast<uint8_t>(plies);
    victim->flags = static_cast<uint8_t>(ttGeneration << GENERATION_SHIFT | bound);
}
