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

} // namespace

int32_t readDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT32_MAX} + 1);
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

GoParameters readGoParameters(const TokenList& tokens) {
    GoParameters parameters;
    for (size_t i = 1; i < tokens.size(); ++i) {
        std::string_view word = tokens[i];
        if (word == "infinite") {
            parameters.infinite = true;
            continue;
        }
        bool needsValue = word == "wtime" || word == "btime" || word == "winc" || word == "binc" ||
                          word == "movetime" || word == "depth";
        if (!needsValue || i + 1 == tokens.size()) continue;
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
    }
    return parameters;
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
