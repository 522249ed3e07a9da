// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/eval_cache.h"

#include <cstring>

// Holds the evaluation cache's storage and empties it by zeroing every entry.
EvalCacheEntry evalCache[EVAL_CACHE_SIZE];

void clearEvalCache() { std::memset(evalCache, 0, sizeof evalCache); }
