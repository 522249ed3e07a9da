// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_input.h"

#include <string>
#include <string_view>

#include "fuzz/position_check.h"
#include "protocol/protocol.h"

namespace {

// The line reader skips lines longer than this.
constexpr size_t LONGEST_LINE = 16383;
// Searches per input: enough for every order of commands around them, few
// enough that an input of go lines alone stays fast.
constexpr int MAX_SEARCHES = 4;

// Keeps every search of a go line short: "infinite" is dropped, and a depth
// and a time limit are appended, each twice, so that a trailing keyword
// swallowing the first word still leaves the second pair in force. The time
// limit is for positions crowded with queens, where even a shallow search
// runs for hours.
std::string boundedGoLine(std::string_view line) {
    std::string bounded;
    for (std::string_view token : tokenize(line, " ")) {
        if (token == "infinite") continue;
        bounded.append(token).push_back(' ');
    }
    return bounded + "movetime 200 movetime 200 depth 2 depth 2";
}

// Runs one line as the command loop would; the fault it left, if any.
std::string runLine(std::string_view line, int& searches) {
    if (line.size() > LONGEST_LINE) return "";
    TokenList tokens = tokenize(line, " ");
    if (tokens.empty() || tokens[0] == "quit") return "";
    const Position before = currentPosition;
    if (tokens[0] != "go") {
        executeCommandLine(line);
    } else if (searches < MAX_SEARCHES) {
        ++searches;
        executeCommandLine(boundedGoLine(line));
        if (!samePosition(currentPosition, before)) return "the search changed the position";
    }
    // Before the first position command that takes, the position is empty.
    if (currentPosition.pieces[KING] == 0) return "";
    return positionFault(currentPosition);
}

} // namespace

std::string runCommandStream(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    int searches = 0;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string fault = runLine(line, searches);
        if (!fault.empty()) return fault + " after: " + std::string(line.substr(0, 200));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return "";
}
