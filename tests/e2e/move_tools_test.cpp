// SPDX-License-Identifier: GPL-3.0-or-later
// The move commands of korvane-tools run as a tester runs them.
#include <gtest/gtest.h>

#include "e2e/engine_process.h"

namespace {

// Runs the san, see and fen commands as separate processes and compares what they print. A legal
// case must exit with 0 and print its exact answer; a refused one must exit with 2, leave standard
// output empty and write one line to standard error. No state passes between runs, so a case
// depends on its arguments alone.
const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

ProgramRun runTools(const std::vector<std::string>& arguments) {
    return runProgram(KORVANE_TOOLS_PATH, arguments);
}

TEST(ToolsMoveCommands, PrintTheAnswerForALegalMove) {
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    // see prints 1 for a pawn taking an undefended queen and 0 for a queen taking a pawn that c6
    // defends. In the first fen row with moves, four Black moves raise the number from 1 to 5, and
    // d6 is written though no white pawn can capture there. In the last row the promotion resets
    // the clock from 7 to 0 and the king move makes it 1.
    const Case cases[] = {
        {{"san", START, "g1f3"}, "Nf3\n"},
        {{"san", "4k3/8/8/8/8/8/4p3/3QK3 w - - 0 1", "e1e2"}, "Kxe2\n"},
        {{"san", "1k1r4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8N"}, "exd8=N\n"},
        {{"see", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5"}, "0\n"},
        {{"see", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5"}, "1\n"},
        {{"fen", START}, START + "\n"},
        // Castling, a double push that leaves an en-passant square, the move number.
        {{"fen", START, "e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1", "d7d5"},
         "r1bqkb1r/ppp2ppp/2n2n2/3pp3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 w kq d6 0 5\n"},
        {{"fen", "8/4P3/8/8/8/8/k7/4K3 w - - 7 40", "e7e8n", "a2b3"},
         "4N3/8/8/8/8/1k6/8/4K3 w - - 1 41\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runTools(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[0] << " " << c.arguments.back();
        EXPECT_EQ(run.output, c.output) << c.arguments[0] << " " << c.arguments.back();
        EXPECT_EQ(run.errors, "");
    }
}

TEST(ToolsMoveCommands, RefuseAnIllegalMoveABadFenOrMissingArguments) {
    // e7e8q names a Black pawn on White's turn, and the second e2e4 fails because the first has
    // emptied e2.
    const std::vector<std::string> refused[] = {
        {"san", START, "e2e5"},
        {"see", START, "e1e2"},
        {"san", START, "e7e8q"},
        {"san", START, "z9"},
        {"see", "8/8/8 w - -", "e2e4"},
        {"san", START},
        {"see"},
        {"fen", START, "e2e4", "e2e4"},
        {"fen"},
    };
    for (const auto& arguments : refused) {
        ProgramRun run = runTools(arguments);
        EXPECT_EQ(run.status, 2) << arguments.size();
        EXPECT_EQ(run.output, "");
        EXPECT_NE(run.errors, "");
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    }
}

} // namespace
