// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/engine_session.h"

#include <gtest/gtest.h>

#include <sstream>

// Turns the engine's output into a search result and checks its form on the way. The reading loop
// takes one line at a time, passes each line that is not the bestmove line to the strict info
// parser, and keeps the parsed line without its clock fields, so that two runs of one search can
// compare equal. The text helpers pick single words out of such lines for the tests.
std::optional<InfoLine> readInfoLine(const std::string& line) {
    std::istringstream in(line);
    std::string word[7];
    long long depth, score;
    unsigned long long nodes, time, nps;
    if (!(in >> word[0] >> word[1] >> depth >> word[2] >> word[3] >> score >> word[4] >> nodes >>
          word[5] >> time >> word[6] >> nps))
        return std::nullopt;
    std::string pv, moves;
    in >> pv;
    for (std::string move; in >> move;) moves += move + " ";
    std::string head = "info depth " + std::to_string(depth) + " score cp " +
                       std::to_string(score) + " nodes " + std::to_string(nodes);
    std::string clock = " time " + std::to_string(time) + " nps " + std::to_string(nps);
    // Extraction skips blanks and accepts any label words; the comparison with the rebuilt line is
    // what rejects a wrong label, a doubled blank or a missing blank after the last move.
    if (line != head + clock + " pv " + moves) return std::nullopt;
    return InfoLine{nodes, time, nps, head + " pv " + moves};
}

std::string figureAfter(const std::string& line, const std::string& word) {
    std::istringstream in(line);
    for (std::string token; in >> token;)
        if (token == word && in >> token) return token;
    return "";
}

std::string firstPvMove(const std::string& infoLine) {
    std::string rest = infoLine.substr(infoLine.find(" pv ") + 4);
    return rest.substr(0, rest.find(' '));
}

SearchOutput EngineSession::readSearch(std::chrono::milliseconds timeout) {
    SearchOutput output;
    for (;;) {
        auto line = engine.readLine(timeout);
        // The timeout bounds each line, not the whole search; complete stays false here.
        if (!line) return output;
        if (line->rfind("bestmove ", 0) == 0) {
            output.bestMove = line->substr(9);
            output.complete = true;
            return output;
        }
        std::optional<InfoLine> info = readInfoLine(*line);
        if (!info) {
            ADD_FAILURE() << "not an info line: [" << *line << "]";
            return output;
        }
        // Zero milliseconds count as one: 40 nodes in 0 ms must report 40000.
        EXPECT_EQ(info->nps, info->nodes * 1000 / (info->time == 0 ? 1 : info->time)) << *line;
        output.infoLines.push_back(info->withoutClock);
    }
}
