// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a go line and the time budget they give.
#pragma once

#include <cstdint>
#include <string_view>

#include "protocol/protocol.h"

struct GoParameters {
    // Remaining clock time and increment per colour, in ms; -1 and 0 when absent.
    int32_t clock[2] = {-1, -1};
    int32_t increment[2] = {0, 0};
    // The line gave a clock or an increment for the colour.
    bool timed[2] = {false, false};
    int32_t depth = 0;
    bool depthGiven = false;
    int32_t moveTime = -1;
    bool infinite = false;
    // Node total after which the search ends, and mate distance in moves to
    // search for; 0 or less means no such limit.
    int64_t nodes = 0;
    int32_t mate = 0;
    // The move texts after searchmoves, up to the next keyword.
    TokenList searchMoves;
};

// Reads the keywords of a go line (token 0 is "go"); unknown tokens are skipped
// one at a time, and a keyword without a value after it counts as absent.
GoParameters readGoParameters(const TokenList& tokens);

// The line's own limits end the search: a depth, a node count or a mate
// distance (the clock aside).
bool hasSearchBound(const GoParameters& parameters);

// The line asks for a search that ends only at stop: infinite without a
// movetime, whatever depth it also gives.
bool searchesUntilStop(const GoParameters& parameters);

// Milliseconds the search may use; negative means no time limit.
int64_t timeBudgetMs(const GoParameters& parameters, int sideToMove);

// A decimal integer as the C library reads one: leading blanks, a sign, then
// digits up to the first other character; 0 without digits. Values beyond the
// 32-bit range saturate.
int32_t readDecimal(std::string_view text);
// The same for a node count, which may pass the 32-bit range.
int64_t readDecimal64(std::string_view text);
