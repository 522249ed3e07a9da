// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation commands of korvane-tools, as a tester runs them.
#include <gtest/gtest.h>

#include "e2e/engine_process.h"

namespace {

// Checks eval and evalspeed by running the tools program afresh for each argument list. Accepted
// commands must exit with 0, refused ones with 2, an empty standard output and a single line of
// complaint. A run that does not end in time has no status, which equals neither number.
ProgramRun runTools(const std::vector<std::string>& arguments) {
    return runProgram(KORVANE_TOOLS_PATH, arguments);
}

TEST(ToolsEvalCommands, EvalPrintsScorePhaseAndDangerOnOneLine) {
    struct Case {
        std::string fen;
        std::string output;
    };
    const Case cases[] = {
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "eval -62 phase 2 2 danger 1 0\n"},
        // Pawnless: read from the initial zeros of a fresh pawn table.
        {"4k3/8/8/8/8/8/8/R5K1 w - - 0 1", "eval 540 phase 2 0 danger 0 0\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runTools({"eval", c.fen});
        EXPECT_EQ(run.status, 0) << c.fen;
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors, "");
    }
}

TEST(ToolsEvalCommands, EvalspeedReportsItsFigures) {
    ProgramRun run = runTools({"evalspeed", "0.01"});
    EXPECT_EQ(run.status, 0);
    // Speeds differ between machines, so only the labels are checked; rfind from 0 can match at
    // the start alone.
    EXPECT_EQ(run.output.rfind("positions ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(" evaluations/s "), std::string::npos) << run.output;
}

TEST(ToolsEvalCommands, RefuseBadFensAndArguments) {
    // The third row splits the side to move off its FEN, as forgotten quotes would.
    const std::vector<std::string> refused[] = {
        {"eval"},
        {"eval", "8/8/8 w - -"},
        {"eval", "4k3/8/8/8/8/8/8/4K3", "w"},
        {"evalspeed", "soon"},
        {"evalspeed", "0"},
        {"evalspeed", "1", "2"},
    };
    for (const auto& arguments : refused) {
        ProgramRun run = runTools(arguments);
        EXPECT_EQ(run.status, 2) << arguments[0] << " " << arguments.size();
        EXPECT_EQ(run.output, "");
        // The next check needs this one: on empty text find gives npos, which equals the wrapped
        // size() - 1.
        EXPECT_NE(run.errors, "");
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    }
}

} // namespace
