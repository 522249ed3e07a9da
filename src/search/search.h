// SPDX-License-Identifier: GPL-3.0-or-later
// Search conventions, the search context and the search driver.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>

#include "board/position.h"

// A profile counts the searches from the entry of findBestMove (see the
// README), which a program with one caller would otherwise fold into it.
#if defined(__GNUC__) && !defined(__clang__)
#define KEPT_OUT_OF_LINE [[gnu::noipa]]
#else
#define KEPT_OUT_OF_LINE [[gnu::noinline]]
#endif

constexpr int MATE_SCORE = 32767;
constexpr int NO_SCORE = -32768;
constexpr int ONE_PLY = 8;

// The figures of a completed iteration, handed to the caller's reporter.
struct IterationReport {
    int32_t depth;
    // The best score of the iteration's root moves.
    int32_t score;
    uint64_t nodes;
    uint64_t timeMs;
    uint64_t nodesPerSecond;
    // The principal variation, read back from the table from the best root move on.
    const Move* pv;
    int pvLength;
};

struct SearchLimits {
    int32_t maxDepth;
    int64_t timeBudgetMs; // negative: no time limit
    // Called after each completed iteration; null: no reports.
    void (*reportIteration)(const IterationReport& report) = nullptr;
    // Called at each poll of the search while it is not stopped, so that the
    // caller can run the commands waiting for it, which may set stopFlag; the
    // search then checks its clock and stop itself. Null: nothing to run.
    void (*pollInput)() = nullptr;
    // The search ends once its node total passes this; 0: no node limit.
    uint64_t nodeLimit = 0;
    // The search ends after the first iteration that finds a mate.
    bool stopAtMate = false;
    // The root moves to search, when not every legal move: count 0 means all.
    const Move* rootMoves = nullptr;
    int rootMoveCount = 0;
};

struct SearchResult {
    Move move;
    int32_t score;
};

// The context lives in a block of this size, started at a page boundary.
constexpr size_t SEARCH_CONTEXT_BLOCK_SIZE = 36864;
constexpr size_t SEARCH_CONTEXT_ALIGNMENT = 4096;
constexpr size_t SEARCH_CONTEXT_USABLE_SIZE = 32768;
constexpr int KILLER_PLIES =
    (SEARCH_CONTEXT_USABLE_SIZE - 3 * sizeof(uint64_t)) / (2 * sizeof(Move));

struct SearchContext {
    uint64_t nodes;
    uint64_t quiescenceNodes;
    uint64_t nextPollAt;
    Move killers[KILLER_PLIES][2];
};
static_assert(sizeof(SearchContext) <= SEARCH_CONTEXT_USABLE_SIZE);

extern SearchContext* searchContext;

// Process-wide state shared by the driver and the input poll.
extern bool stopFlag;
extern std::jmp_buf abortPoint;
extern uint64_t searchStartMs;
extern uint64_t searchTimeBudget; // never reached when the budget is negative
extern uint64_t searchNodeLimit;  // never reached without a node limit
extern void (*searchInputPoll)(); // the running search's SearchLimits::pollInput
// How far past its due point the quiescence searches let a poll run.
extern uint64_t overduePollNodes;
// The node count past which they poll: the next due point plus that margin,
// kept by setNextPoll.
extern uint64_t overduePollAt;

// Milliseconds of a monotonic clock whose scale is fixed at the first reading.
uint64_t nowMs();

// Allocates the search context once at start-up; killers start empty.
void allocateSearchContext();
// Back to what a freshly started engine searches with: an empty table at
// generation 0, no killers, an empty pawn table (for tools and tests).
void resetSearchState();

// Searches a copy of the position by iterative deepening; the move and score of
// the last completed iteration (before the first, of the best pre-scored root
// move). With no legal move the move is 0. Never in line nor specialised for
// a caller (see KEPT_OUT_OF_LINE).
KEPT_OUT_OF_LINE SearchResult findBestMove(const Position& pos, const SearchLimits& limits);
// The variation that starts with move and follows the table's moves, at most
// remaining further moves, into line; its length. The position is restored.
int principalVariation(Position& pos, Move move, int remaining, Move* line);
// Stable insertion sort, highest score first.
void sortRootMoves(Move* moves, int32_t* scores, int count);
