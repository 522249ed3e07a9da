// SPDX-License-Identifier: GPL-3.0-or-later
// The counting and listing commands of korvane-tools, as a tester runs them.
#include <gtest/gtest.h>

#include "e2e/engine_process.h"

namespace {

// Runs the tools program once for each table row and compares exit status and standard output
// exactly. Accepted commands must end with 0 and leave standard error empty; refused ones must end
// with 2 and leave standard output empty. Each row gets a fresh process, so no row depends on
// another.
const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

ProgramRun runTools(const std::vector<std::string>& arguments) {
    return runProgram(KORVANE_TOOLS_PATH, arguments);
}

TEST(ToolsBoardCommands, PrintExactlyTheirFormat) {
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    // Whole strings are compared, so move order and the final newline count too. The gen rows fix
    // how moves are split: b7b8q is listed with the captures, while b7a8n, which does capture, is
    // listed with the quiets. A mated side prints a lone newline.
    const Case cases[] = {
        {{"perft", START, "3"}, "8902\n"},
        {{"perft", START, "0"}, "1\n"},
        {{"divide", "8/8/8/8/8/8/8/k1K4Q b - - 0 1", "2"}, "a1a2 21\ntotal 21\n"},
        {{"divide", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "1"},
         "e2e4 1\ne2e3 1\ne1d2 1\ne1f2 1\ne1d1 1\ne1f1 1\ntotal 6\n"},
        {{"moves", START},
         "a2a4 a2a3 b2b4 b2b3 c2c4 c2c3 d2d4 d2d3 e2e4 e2e3 f2f4 f2f3 g2g4 g2g3 h2h4 h2h3 "
         "b1a3 b1c3 g1f3 g1h3\n"},
        {{"moves", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"}, "\n"},
        {{"gen", "n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "captures"},
         "b7a8q:500 b7b8q:500 b7c8q:500\n"},
        {{"gen", "n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "quiets"},
         "b7b8n b7b8r b7b8b b7a8n b7a8r b7a8b b7c8n b7c8r b7c8b e1d2 e1e2 e1f2 e1d1 e1f1\n"},
        {{"gen", "n1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "piecequiets"},
         "e1d2 e1e2 e1f2 e1d1 e1f1\n"},
        {{"gen", "4k3/8/8/8/K6r/4P3/2P5/8 w - - 0 1", "evasions"},
         "a4a5 a4b5 a4a3 a4b3 c2c4 e3e4\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runTools(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[0] << " " << c.arguments[1];
        EXPECT_EQ(run.output, c.output) << c.arguments[0] << " " << c.arguments[1];
        EXPECT_EQ(run.errors, "");
    }
}

TEST(ToolsBoardCommands, RefuseBadFensAndArguments) {
    // Some refusals depend on the command or the position: depth 0 is accepted for perft but not
    // for divide, and evasions, listed above for a king in check, are refused in the start
    // position.
    const std::vector<std::string> refused[] = {
        {"perft", "8/8/8 w - -", "1"},
        {"perft", START, "three"},
        {"perft", START, "-1"},
        {"perft", START, "65"},
        {"perft", START},
        {"perft", START, "1", "2"},
        {"divide", START, "0"},
        {"moves"},
        {"moves", "4k3/8/8/8/8/8/8/4K3 w"},
        {"gen", START, "all"},
        {"gen", START, "evasions"},
        {"gen", START},
    };
    for (const auto& arguments : refused) {
        ProgramRun run = runTools(arguments);
        EXPECT_EQ(run.status, 2) << arguments[0] << " " << arguments.size();
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    }
}

} // namespace
