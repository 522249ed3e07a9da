// SPDX-License-Identifier: GPL-3.0-or-later
// A cache of whole evaluations in front of evaluate for the search, which
// meets the same positions again and again (re-searches, deeper iterations,
// transpositions). It changes no result: see evaluateCached.
#pragma once

#include <cstring>

#include "eval/evaluate.h"
#include "eval/pawns.h"

// The king-danger flags are kept as EvalInfo keeps them, so that they are
// copied whole. The entry is found by its check, the position's key mixed with
// the state of the pawn table it was computed in (see below).
struct EvalCacheEntry {
    uint64_t check;
    int32_t score;
    uint8_t phaseWeight[2];
    uint8_t kingDanger[2];
};

// What the key is mixed with for a position without pawns, by whether the
// pawn table's slot 0 was still unwritten or had been written; a position
// with pawns keeps its key as it is. An empty entry, all zeros, then answers
// only a key that is 0 or one of the two words: as unlikely as any other clash
// of keys.
constexpr uint64_t EVAL_CACHE_BEFORE_SLOT_ZERO = 0x9e3779b97f4a7c15;
constexpr uint64_t EVAL_CACHE_AFTER_SLOT_ZERO = 0xc2b2ae3d27d4eb4f;

// 256 KiB: a fraction of a core's second-level cache, so that a probe seldom
// waits for memory. A cache four times larger evaluates 5% fewer positions but
// ran the search slower, its misses costing more than the evaluations saved.
constexpr int EVAL_CACHE_SIZE = 16384;

extern EvalCacheEntry evalCache[EVAL_CACHE_SIZE];

// Empties the cache; needed whenever the pawn table is emptied (see below).
void clearEvalCache();

// Forced in line, as every function whose one effect is a prefetch: g++ takes
// such a function for one without effects and drops its calls.
[[gnu::always_inline]] inline void evalCachePrefetch(uint64_t key) {
    __builtin_prefetch(&evalCache[key & (EVAL_CACHE_SIZE - 1)]);
}

// The check an entry must have to answer for the position now.
inline uint64_t evalCacheCheck(const Position& pos) {
    if (pos.pawnKey != 0) return pos.key;
    return pos.key ^
           (pawnSlotWritten(0) ? EVAL_CACHE_AFTER_SLOT_ZERO : EVAL_CACHE_BEFORE_SLOT_ZERO);
}

// Same score and info as evaluate. The full key is compared, and the key
// holds all that the score depends on, with one exception: a position without
// pawns reads the pawn table's slot 0, which answers differently before and
// after the first store into that slot; the mix of the check keeps the two
// answers apart. Every other position is evaluated for real the first time
// it is met after the pawn table was emptied, so the pawn table sees that
// first store exactly when it would without the cache.
inline int evaluateCached(const Position& pos, EvalInfo& info) {
    EvalCacheEntry& entry = evalCache[pos.key & (EVAL_CACHE_SIZE - 1)];
    // The key holds the pawns: an entry of a position with pawns is found by
    // the key alone, and only a position without asks the pawn table.
    if (entry.check == pos.key || (pos.pawnKey == 0 && entry.check == evalCacheCheck(pos))) {
        info.phaseWeight[0] = entry.phaseWeight[0];
        info.phaseWeight[1] = entry.phaseWeight[1];
        std::memcpy(info.kingDanger, entry.kingDanger, sizeof info.kingDanger);
        return entry.score;
    }
    // Taken before the evaluation, which may write slot 0 itself.
    const uint64_t check = evalCacheCheck(pos);
    const int score = evaluate(pos, info);
    entry.check = check;
    entry.score = score;
    entry.phaseWeight[0] = static_cast<uint8_t>(info.phaseWeight[0]);
    entry.phaseWeight[1] = static_cast<uint8_t>(info.phaseWeight[1]);
    std::memcpy(entry.kingDanger, info.kingDanger, sizeof entry.kingDanger);
    return score;
}
