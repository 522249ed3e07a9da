// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/eval_cache.h"
#include "eval/pawns.h"
#include "platform/platform.h"
#include "search/search.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"

// Defines the search's process-wide state, its millisecond clock, and the poll that ends a running
// search by jumping to abortPoint, which must have been set by a setjmp whose frame is still
// active.
SearchContext* searchContext = nullptr;
bool stopFlag = false;
std::jmp_buf abortPoint;
uint64_t searchStartMs = 0;
uint64_t searchTimeBudget = 0;
uint64_t searchNodeLimit = UINT64_MAX;
void (*searchInputPoll)() = nullptr;
uint64_t overduePollNodes = OVERDUE_POLL_NODES;
uint64_t overduePollAt = OVERDUE_POLL_NODES;

namespace {

uint64_t ticksPerMs = 0;
bool clockReady = false;

} // namespace

uint64_t nowMs() {
    if (!clockReady) {
        ticksPerMs = performanceFrequency() / 1000;
        clockReady = true;
    }
    return performanceCounter() / ticksPerMs;
}

void pollSearch() {
    // Input runs before the clock check, so a stop it requests takes effect in this same poll.
    if (!stopFlag && searchInputPoll != nullptr) searchInputPoll();
    if (nowMs() - searchStartMs >= searchTimeBudget) stopFlag = true;
    if (stopFlag) std::longjmp(abortPoint, 1);
}

void allocateSearchContext() {
    // Never freed: the context lives as long as the process.
    auto* block = static_cast<unsigned char*>(std::malloc(SEARCH_CONTEXT_BLOCK_SIZE));
    if (block == nullptr) {
        std::fprintf(stderr, "korvane: cannot allocate the search context\n");
        std::exit(1);
    }
    uintptr_t address = reinterpret_cast<uintptr_t>(block);
    // Rounds up to the next boundary even from an aligned address: 8192 gives 12288. At most 4096
    // of the 36864 bytes are skipped, which leaves the usable 32768.
    uintptr_t start = (address / SEARCH_CONTEXT_ALIGNMENT + 1) * SEARCH_CONTEXT_ALIGNMENT;
    std::memset(reinterpret_cast<void*>(start), 0, SEARCH_CONTEXT_USABLE_SIZE);
    searchContext = reinterpret_cast<SearchContext*>(start);
}

// Needs the context and the table allocated first. The node counts stay, as findBestMove zeroes
// them itself.
void resetSearchState() {
    ttClear();
    ttGeneration = 0;
    std::memset(searchContext->killers, 0, sizeof searchContext->killers);
    clearPawnTable();
    clearEvalCache();
}
