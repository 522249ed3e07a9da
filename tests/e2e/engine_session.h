// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driven as an interface drives it: a session past the banner that
// sends commands and reads searches, checking the form of every info line.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "e2e/engine_process.h"

using Clock = std::chrono::steady_clock;

inline const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline const std::string KIWIPETE =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// An info line, "info depth D score cp S nodes N time T nps P pv " with each
// move of the variation followed by a blank, read into its figures.
struct InfoLine {
    uint64_t nodes, time, nps;
    std::string withoutClock; // the line without its time and nps fields
};
// Nothing when the line is not exactly in that form.
std::optional<InfoLine> readInfoLine(const std::string& line);

// The figure after a word of a line ("nodes 123" gives 123 for "nodes").
std::string figureAfter(const std::string& line, const std::string& word);
// The first move of an info line's variation.
std::string firstPvMove(const std::string& infoLine);

struct SearchOutput {
    std::vector<std::string> infoLines; // time and nps removed
    std::string bestMove;
    bool complete = false;
};

// An engine past its banner.
class EngineSession {
  public:
    EngineSession() { started = engine.started() && engine.readUntil("\n> ").has_value(); }

    // Reads info lines up to the bestmove line, checking each line's format
    // and its nodes-per-second arithmetic.
    SearchOutput readSearch(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

    SearchOutput search(const std::string& position, const std::string& go) {
        engine.writeLine(position);
        engine.writeLine(go);
        return readSearch();
    }

    EngineProcess engine{KORVANE_ENGINE_PATH};
    bool started = false;
};
