// SPDX-License-Identifier: GPL-3.0-or-later
// The transposition table: search results by position key, in buckets of four
// 10-byte entries, aged by a 4-bit generation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/position.h"

#pragma pack(push, 1)
struct TranspositionEntry {
    uint32_t lock;
    int16_t score;
    uint16_t move;
    uint8_t depth;
    uint8_t flags;
};
#pragma pack(pop)
static_assert(sizeof(TranspositionEntry) == 10);

constexpr int UPPER_BOUND = 0;
constexpr int LOWER_BOUND = 1;
constexpr int EXACT_SCORE = 2;

extern TranspositionEntry* transpositionTable;
extern uint64_t ttMask;
extern int ttGeneration;

// The engine's table budget in bytes: 16777216 entries.
constexpr size_t TRANSPOSITION_TABLE_BUDGET = 200000000;

// Sizes the table for a budget in bytes and allocates it, every entry empty.
void ttAllocate(size_t budgetBytes);
// Empties every entry, as at start-up.
void ttClear();
// Ages every entry by one search: called before each search.
void ttAdvanceGeneration();
// Which parts of the table hold anything: a bit for each run of 64 entries
// (16 buckets), set by every store and cleared with the table. An unwritten
// part holds only empty entries, so its buckets need no read: in a fresh
// table most probes land in one, and each read would wait for main memory.
constexpr int TT_PART_SHIFT = 6;
extern uint64_t* ttWrittenParts;

inline uint64_t ttPartOf(uint64_t key) { return (key & ttMask) >> TT_PART_SHIFT; }

inline bool ttPartWritten(uint64_t key) {
    const uint64_t part = ttPartOf(key);
    return ttWrittenParts[part / 64] >> (part % 64) & 1;
}

// Starts loading a bucket, which may straddle two cache lines. Forced in
// line: see evalCachePrefetch.
[[gnu::always_inline]] inline void ttFetchBucket(const TranspositionEntry* bucket) {
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + 3);
}

// Starts loading the key's bucket ahead of its probe, unless its part is
// unwritten.
[[gnu::always_inline]] inline void ttPrefetch(uint64_t key) {
    if (ttPartWritten(key)) ttFetchBucket(transpositionTable + (key & ttMask));
}

// The entry's check: the key's upper half (its lower bits give the bucket).
constexpr uint32_t ttLockOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }

// The first entry of the key's bucket whose lock matches, or null. Forced in
// line: g++ leaves it out of line, and the call weighs on every node.
[[gnu::always_inline]] inline TranspositionEntry* ttProbe(uint64_t key) {
    TranspositionEntry* bucket = transpositionTable + (key & ttMask);
    // Only a zero lock matches an empty entry. The bucket is still fetched
    // for the store that usually ends the node: a store that misses the cache
    // holds up every later one.
    if (!ttPartWritten(key) && ttLockOf(key) != 0) {
        ttFetchBucket(bucket);
        return nullptr;
    }
    // A search for the place: the entry's address is formed only on a match.
    int i = 0;
    while (i < 4 && bucket[i].lock != ttLockOf(key)) ++i;
    return i < 4 ? bucket + i : nullptr;
}
// Stores a result; depth is in eighths of a ply.
void ttStore(uint64_t key, int score, Move move, int depth, int bound);

// The flags hold the bound in bits 0-3, of which readers look at bits 0 and 1,
// and the generation of the entry's search in bits 4-7.
constexpr int BOUND_BITS = 3;
constexpr int GENERATION_SHIFT = 4;
constexpr int GENERATION_COUNT = 16;
constexpr int ttBound(const TranspositionEntry& entry) { return entry.flags & BOUND_BITS; }
constexpr int ttGenerationOf(const TranspositionEntry& entry) {
    return entry.flags >> GENERATION_SHIFT;
}
