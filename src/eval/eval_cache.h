// SPDX-License-Identifier: GPL-3.0-or-later
// A cache of whole evaluations in front of evaluate for the search, which
// meets the same positions again and again (re-searches, deeper iterations,
// transpositions). It changes no result: see evaluateCached.
#pragma once

#include <cstring>

#include "eval/evaluate.h"
#include "eval/pawns.h"

// The king-danger flags are kept as EvalInfo keeps them, so that they are
// copied whole; the state (see below; 0 while empty) fills the low byte of the
// score's word, since the score never comes near 24 bits: the evaluation sums
// in 32 bits and divides by more than 256.
struct EvalCacheEntry {
    uint64_t key;
    int32_t scoreAndState; // score times 256 plus the state
    uint8_t phaseWeight[2];
    uint8_t kingDanger[2];
};

// The states of a filled entry: computed for a position with pawns, or for
// one without, while the pawn table's slot 0 was still unwritten or after.
constexpr uint8_t EVAL_CACHE_WITH_PAWNS = 1;
constexpr uint8_t EVAL_CACHE_BEFORE_SLOT_ZERO = 2;
constexpr uint8_t EVAL_CACHE_AFTER_SLOT_ZERO = 3;

// 1 MiB: small enough to stay near the processor, large enough that about
// two in five of the search's evaluations are found.
constexpr int EVAL_CACHE_SIZE = 65536;

extern EvalCacheEntry evalCache[EVAL_CACHE_SIZE];

// Empties the cache; needed whenever the pawn table is emptied (see below).
void clearEvalCache();

// Forced in line, as every function whose one effect is a prefetch: g++ takes
// such a function for one without effects and drops its calls.
[[gnu::always_inline]] inline void evalCachePrefetch(uint64_t key) {
    __builtin_prefetch(&evalCache[key & (EVAL_CACHE_SIZE - 1)]);
}

// The state a position's entry must have to answer for it now.
inline uint8_t evalCacheState(const Position& pos) {
    if (pos.pawnKey != 0) return EVAL_CACHE_WITH_PAWNS;
    return pawnSlotWritten(0) ? EVAL_CACHE_AFTER_SLOT_ZERO : EVAL_CACHE_BEFORE_SLOT_ZERO;
}

// Same score and info as evaluate. The full key is compared, and the key
// holds all that the score depends on, with one exception: a position without
// pawns reads the pawn table's slot 0, which answers differently before and
// after the first store into that slot; the entry's state keeps the two
// answers apart. Every other position is evaluated for real the first time
// it is met after the pawn table was emptied, so the pawn table sees that
// first store exactly when it would without the cache.
inline int evaluateCached(const Position& pos, EvalInfo& info) {
    EvalCacheEntry& entry = evalCache[pos.key & (EVAL_CACHE_SIZE - 1)];
    if (entry.key == pos.key) {
        // The key holds the pawns: an entry stored with pawns answers at
        // once, and only one without asks the pawn table.
        const uint8_t stored = static_cast<uint8_t>(entry.scoreAndState);
        if (stored == EVAL_CACHE_WITH_PAWNS || stored == evalCacheState(pos)) {
            info.phaseWeight[0] = entry.phaseWeight[0];
            info.phaseWeight[1] = entry.phaseWeight[1];
            std::memcpy(info.kingDanger, entry.kingDanger, sizeof info.kingDanger);
            return entry.scoreAndState >> 8;
        }
    }
    // Taken before the evaluation, which may write slot 0 itself.
    const uint8_t state = evalCacheState(pos);
    const int score = evaluate(pos, info);
    entry.key = pos.key;
    entry.scoreAndState = static_cast<int32_t>(static_cast<uint32_t>(score) << 8 | state);
    entry.phaseWeight[0] = static_cast<uint8_t>(info.phaseWeight[0]);
    entry.phaseWeight[1] = static_cast<uint8_t>(info.phaseWeight[1]);
    std::memcpy(entry.kingDanger, info.kingDanger, sizeof entry.kingDanger);
    return score;
}
