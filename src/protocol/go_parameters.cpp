// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/go_parameters.h"

#include <algorithm>
#include <climits>

namespace {

// Kept back from the clock for the interface and the operating system.
constexpr int64_t SAFETY_MARGIN_MS = 50;
// A timed move takes this share of the remaining clock, plus the increment.
constexpr int64_t CLOCK_SHARE = 30;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Every word of a go line that the engine reads or knowingly skips: a list of
// searchmoves ends at the next of them.
bool isGoKeyword(std::string_view word) {
    for (std::string_view keyword :
         {"wtime", "btime", "winc", "binc", "movestogo", "depth", "nodes", "mate", "movetime",
          "infinite", "ponder", "searchmoves"})
        if (word == keyword) return true;
    return false;
}

} // namespace

int64_t readDecimal64(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Saturates one step beyond the largest value, so that its negation is
    // still the smallest one.
    uint64_t value = 0;
    constexpr uint64_t LIMIT = uint64_t{INT64_MAX} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > (LIMIT - (text[i] - '0')) / 10 ? LIMIT : value * 10 + (text[i] - '0');
    if (negative) return value == LIMIT ? INT64_MIN : -static_cast<int64_t>(value);
    return value == LIMIT ? INT64_MAX : static_cast<int64_t>(value);
}

int32_t readDecimal(std::string_view text) {
    return static_cast<int32_t>(std::clamp<int64_t>(readDecimal64(text), INT32_MIN, INT32_MAX));
}

GoParameters readGoParameters(const TokenList& tokens) {
    GoParameters parameters;
    for (size_t i = 1; i < tokens.size(); ++i) {
        std::string_view word = tokens[i];
        if (word == "infinite") {
            parameters.infinite = true;
            continue;
        }
        if (word == "searchmoves") {
            // A second list takes the place of the first, as a repeated value does.
            parameters.searchMoves.clear();
            while (i + 1 < tokens.size() && !isGoKeyword(tokens[i + 1]))
                parameters.searchMoves.push_back(tokens[++i]);
            continue;
        }
        bool needsValue = word == "wtime" || word == "btime" || word == "winc" || word == "binc" ||
                          word == "movetime" || word == "depth" || word == "nodes" ||
                          word == "mate";
        if (!needsValue || i + 1 == tokens.size()) continue;
        if (word == "nodes") {
            parameters.nodes = readDecimal64(tokens[++i]);
            continue;
        }
        int32_t value = readDecimal(tokens[++i]);
        if (word == "wtime") parameters.clock[WHITE] = value;
        if (word == "btime") parameters.clock[BLACK] = value;
        if (word == "winc") parameters.increment[WHITE] = value;
        if (word == "binc") parameters.increment[BLACK] = value;
        if (word == "wtime" || word == "winc") parameters.timed[WHITE] = true;
        if (word == "btime" || word == "binc") parameters.timed[BLACK] = true;
        if (word == "movetime") parameters.moveTime = value;
        if (word == "depth") {
            parameters.depth = value;
            parameters.depthGiven = true;
        }
        if (word == "mate") parameters.mate = value;
    }
    return parameters;
}

bool hasSearchBound(const GoParameters& parameters) {
    return parameters.depthGiven || parameters.nodes > 0 || parameters.mate > 0;
}

bool searchesUntilStop(const GoParameters& parameters) {
    return parameters.infinite && parameters.moveTime == -1;
}

int64_t timeBudgetMs(const GoParameters& parameters, int sideToMove) {
    if (parameters.moveTime != -1) return parameters.moveTime;
    if (parameters.infinite) return -1;
    // 64-bit arithmetic: any 32-bit clock and increment give a sound budget.
    int64_t clock = parameters.clock[sideToMove];
    int64_t increment = parameters.increment[sideToMove];
    int64_t share =
        std::max<int64_t>((clock + CLOCK_SHARE * increment) / CLOCK_SHARE - SAFETY_MARGIN_MS, 0);
    int64_t budget = std::min(share, clock + increment - SAFETY_MARGIN_MS);
    // A clock of the side to move that holds less than the margin still means
    // a timed search: the shortest one, never an unlimited one.
    if (parameters.timed[sideToMove] && budget < 0) budget = 0;
    return budget;
}
