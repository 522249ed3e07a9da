// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools: developer commands for testing and tuning the engine.
#include <cstdio>
#include <cstring>

#include "app/startup.h"
#include "commands.h"
#include "protocol/move_text.h"

namespace {

struct ToolCommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

// Both the dispatch in main and the usage text walk this table, so a new command needs just one
// entry here, and the order here is the order printed.
const ToolCommand toolCommands[] = {
    {"perft", perftCommand, "perft \"<FEN>\" <depth>"},
    {"divide", divideCommand, "divide \"<FEN>\" <depth>"},
    {"moves", movesCommand, "moves \"<FEN>\""},
    {"gen", genCommand, "gen \"<FEN>\" captures|quiets|piecequiets|evasions"},
    {"san", sanCommand, "san \"<FEN>\" <move>"},
    {"see", seeCommand, "see \"<FEN>\" <move>"},
    {"eval", evalCommand, "eval \"<FEN>\""},
    {"evalspeed", evalspeedCommand, "evalspeed [seconds]"},
    {"bench", benchCommand, "bench [depth]"},
    {"fen", fenCommand, "fen \"<FEN>\" [move...]"},
    {"version", versionCommand, "version"},
};

int printUsage() {
    std::fprintf(stderr, "usage: korvane-tools <command> [arguments]\n");
    for (const ToolCommand& command : toolCommands)
        std::fprintf(stderr, "  korvane-tools %s\n", command.usage);
    return USAGE_ERROR;
}

} // namespace

// Returns the exit code so that a command can report and leave in one statement, as in return
// usageError(...).
int usageError(const char* message) {
    std::fprintf(stderr, "korvane-tools: %s\n", message);
    return USAGE_ERROR;
}

// Prints the error itself, so a caller only has to return USAGE_ERROR.
bool loadFenArgument(const char* text, Position& pos) {
    if (readFen(pos, text)) return true;
    std::fprintf(stderr, "korvane-tools: invalid FEN: %s\n", text);
    return false;
}

// The text is read against pos, so in a sequence the earlier moves must already be played on it.
// On failure move is left as NO_MOVE.
bool loadMoveArgument(const char* text, Position& pos, Move& move) {
    move = textToMove(pos, text);
    if (move != NO_MOVE) return true;
    std::fprintf(stderr, "korvane-tools: not a legal move: %s\n", text);
    return false;
}

bool parseDepthArgument(const char* text, int minimum, int& depth) {
    int value = 0;
    const char* c = text;
    // Stops as soon as value passes MAX_TOOL_DEPTH, which keeps a long digit string from
    // overflowing; the range check below then rejects it.
    for (; *c >= '0' && *c <= '9' && value <= MAX_TOOL_DEPTH; ++c) value = value * 10 + (*c - '0');
    // The first test rejects an empty argument and the second trailing text such as 5x. depth is
    // written only on success.
    if (c != text && *c == '\0' && value >= minimum && value <= MAX_TOOL_DEPTH) {
        depth = value;
        return true;
    }
    std::fprintf(stderr, "korvane-tools: the depth must be a number from %d to %d: %s\n", minimum,
                 MAX_TOOL_DEPTH, text);
    return false;
}

int main(int argc, char** argv) {
    if (argc < 2) return printUsage();
    // Runs before the dispatch so that the tables are built when a command starts.
    buildTables();
    // The name must match exactly. The command gets only its own arguments, so its argv[0] is the
    // first word after the command name.
    for (const ToolCommand& command : toolCommands)
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    return printUsage();
}
