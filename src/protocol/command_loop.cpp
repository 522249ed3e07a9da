// SPDX-License-Identifier: GPL-3.0-or-later
// The command loop and the dispatch of a command line by its first word.
#include <cstdio>
#include <cstdlib>

#include "protocol/line_reader.h"
#include "protocol/protocol.h"
#include "search/search.h"

namespace {

void uciCommand(const TokenList& tokens);
void isReadyCommand(const TokenList& tokens);
void stopCommand(const TokenList& tokens);
void quitCommand(const TokenList& tokens);
// ucinewgame and ponderhit change nothing.
void ignoredCommand(const TokenList&) {}

struct Command {
    std::string_view word;
    void (*run)(const TokenList& tokens);
};

// Words are compared exactly; a line whose first word is not here is ignored.
const Command commandTable[] = {
    {"uci", uciCommand},           {"isready", isReadyCommand}, {"ucinewgame", ignoredCommand},
    {"position", positionCommand}, {"go", goCommand},           {"stop", stopCommand},
    {"ponderhit", ignoredCommand}, {"quit", quitCommand},
};

void uciCommand(const TokenList&) {
    std::fputs("\nid name Korvane 3 QZ", stdout);
    std::fputs(" (64-bit)\n", stdout);
    std::fputs("\nid author Velloran\n", stdout);
    std::fputs("uciok\n", stdout);
}

void isReadyCommand(const TokenList&) { std::fputs("readyok\n", stdout); }

void stopCommand(const TokenList&) { stopFlag = true; }

void quitCommand(const TokenList&) { std::exit(0); }

} // namespace

void executeCommandLine(std::string_view line) {
    TokenList tokens = tokenize(line, " ");
    if (tokens.empty()) return;
    for (const Command& command : commandTable) {
        if (tokens[0] == command.word) {
            command.run(tokens);
            return;
        }
    }
}

bool readAndExecuteCommand() {
    char line[LINE_BUFFER_SIZE];
    size_t length = 0;
    switch (readLine(line, length)) {
    case LineStatus::LINE: executeCommandLine({line, length}); break;
    case LineStatus::TOO_LONG: break;
    case LineStatus::END_OF_INPUT: return false;
    }
    return true;
}

void processCommand() {
    // Nobody is left to send a command: end as quit does rather than loop on
    // an input that will stay empty.
    if (!readAndExecuteCommand()) std::exit(0);
}

void commandLoop() {
    for (;;) processCommand();
}
