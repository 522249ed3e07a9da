// SPDX-License-Identifier: GPL-3.0-or-later
// Input an interface should not send, through the pipes: bytes of every kind,
// broken position and go lines, commands in any order during a search, and the
// end of the input at any point. The engine stays alive, answers and ends
// cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/engine_process.h"

namespace {

using namespace std::string_literals;

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
const std::string AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";

std::vector<std::string> legalMoves(const std::string& fen) {
    ProgramRun run = runProgram(KORVANE_TOOLS_PATH, {"moves", fen});
    EXPECT_EQ(run.status, 0) << fen;
    std::istringstream in(run.output);
    std::vector<std::string> moves;
    for (std::string move; in >> move;) moves.push_back(move);
    return moves;
}

bool isLegal(const std::string& move, const std::string& fen) {
    std::vector<std::string> moves = legalMoves(fen);
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

// The lines of the text that are not info lines.
std::vector<std::string> answerLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("info ")) lines.push_back(line);
    return lines;
}

// The move of a "bestmove <move>" line; empty for any other line.
std::string bestMoveOf(const std::string& line) {
    return line.starts_with("bestmove ") ? line.substr(9) : "";
}

class BadInput : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine.started());
        ASSERT_TRUE(engine.readUntil("\n> "));
    }

    // Runs a search to its bestmove line and returns the move.
    std::string search(const std::string& goLine) {
        engine.writeLine(goLine);
        auto text = engine.readUntil("\n", DEFAULT_TIMEOUT);
        for (; text && !text->starts_with("bestmove "); text = engine.readUntil("\n")) {
        }
        return text ? bestMoveOf(text->substr(0, text->size() - 1)) : "(no bestmove)";
    }

    EngineProcess engine{KORVANE_ENGINE_PATH};
};

TEST_F(BadInput, LinesOfAnyBytesAndLengthPrintNothing) {
    std::string everyByte;
    for (int c = 1; c < 256; ++c)
        if (c != '\n') everyByte += static_cast<char>(c);
    const std::string lines[] = {
        everyByte,
        std::string(100, '\0'),
        "isready\x00"s,
        "\r\r\risready",
        "isready\r\r",
        "\xef\xbb\xbfisready",
        "position startpos\x00 moves e2e4"s,
        // Far beyond the line buffer, made of commands that would answer.
        [] {
            std::string huge;
            while (huge.size() < (1 << 20)) huge += "isready uci ";
            return huge;
        }(),
    };
    for (const std::string& line : lines) ASSERT_TRUE(engine.write(line + "\n", 30s));
    engine.writeLine("isready");
    EXPECT_EQ(engine.readUntil("readyok\n"), "readyok\n");
    engine.writeLine("position startpos");
    EXPECT_TRUE(isLegal(search("go depth 2"), START));
}

TEST_F(BadInput, APositionLineWithBadTokensSetsWhatItsGoodPartSays) {
    struct Case {
        std::string command;
        std::string searched;
    };
    // Each case starts from the position after e2e4, so a refused line shows.
    const Case cases[] = {
        {"position fen", AFTER_E4},
        {"position fen moves e7e5", AFTER_E4},
        {"position fen 8/8/8/8/8/8/8/K6k", AFTER_E4},
        {"position fen 8/8/8/8/8/8/8/K6k w", AFTER_E4},
        {"position fen 9/8/8/8/8/8/8/K6k w - - 0 1", AFTER_E4},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra words moves e1e2",
         "4k3/8/8/8/8/8/4K3/8 b - - 1 1"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w KQkq i9 99999999999 -4294967296",
         "4k3/8/8/8/8/8/8/4K3 w - - 100 1"},
        {"position startpos moves e2e4 e7e5 z9z9 g1f3", AFTER_E4_E5},
        {"position startpos moves e2e4 e7e5 g1", AFTER_E4_E5},
        {"position startpos moves e2e4 e7e5 e1e1 g1f3", AFTER_E4_E5},
        {"position startpos moves e2e4 e7e5 e1g1q", AFTER_E4_E5},
        {"position startpos moves e2e4 e7e5 g1f3" + std::string(20000, 'x'), AFTER_E4},
        {"position startpos moves e2e4 e7e5 g1f3xy g8f6xyz f3g1\t\t f6g8xyzw e1e2",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR b kq - 1 3"},
        {"position xyz", START},
    };
    for (const Case& c : cases) {
        engine.writeLine("position startpos moves e2e4");
        engine.writeLine(c.command);
        const std::string move = search("go depth 2");
        EXPECT_TRUE(isLegal(move, c.searched)) << c.command.substr(0, 80) << ": " << move;
    }
}

TEST_F(BadInput, AGoLineWithBadValuesStillAnswers) {
    struct Case {
        std::string go;
        bool endsByItself; // else it has no limit and waits for stop
    };
    const Case cases[] = {
        {"go wtime", false},
        {"go depth", false},
        {"go wtime abc btime abc", true},
        {"go wtime -1000 btime -1000", true},
        {"go wtime 40 winc 5", true},
        {"go movetime abc", true},
        {"go movetime 12abc", true},
        {"go movetime -1 wtime 10", true},
        {"go depth -7", true},
        {"go depth abc", true},
        {"go depth 99999999999", false},
        {"go wtime 99999999999 btime 4294967296", false},
        {"go wtime +2147483648 winc 99999999999", false},
        {"go infinite wtime 10", false},
        // Bounded by its node and mate limits; the move comes from the one named.
        {"go ponder searchmoves e2e4 mate 1 nodes 1", true},
    };
    engine.writeLine("position startpos");
    for (const Case& c : cases) {
        engine.writeLine(c.go);
        if (!c.endsByItself) {
            // Still searching after a while, and still answering.
            engine.writeLine("isready");
            auto ready = engine.readUntil("readyok\n");
            ASSERT_TRUE(ready) << c.go;
            EXPECT_EQ(ready->find("bestmove"), std::string::npos) << c.go;
            EXPECT_FALSE(engine.readUntil("bestmove", 300ms)) << c.go;
            engine.writeLine("stop");
        }
        auto text = engine.readUntil("\n", DEFAULT_TIMEOUT);
        for (; text && !text->starts_with("bestmove "); text = engine.readUntil("\n")) {
        }
        ASSERT_TRUE(text) << c.go;
        EXPECT_TRUE(isLegal(bestMoveOf(text->substr(0, text->size() - 1)), START)) << c.go;
    }
}

// isready, position, go and stop arrive together during a search, in every
// order. Before the stop the poll runs them: isready is answered at once, the
// position is taken for the next search, go is ignored. After it, the command
// loop runs them once the search has printed its move.
TEST_F(BadInput, CommandsDuringASearchRunInAnyOrder) {
    std::vector<std::string> order = {"go depth 1", "isready", "position startpos moves e2e4",
                                      "stop"};
    std::sort(order.begin(), order.end());
    do {
        engine.writeLine("position startpos");
        engine.writeLine("go infinite");
        ASSERT_TRUE(engine.readUntil("info depth 3 "));
        ASSERT_TRUE(engine.readLine());
        std::string lines;
        for (const std::string& line : order) lines += line + "\n";
        engine.write(lines + "isready\n");

        // What each line should print, and in which position a bestmove is legal.
        std::vector<std::pair<std::string, std::string>> expected;
        bool searching = true;
        std::string position = START;
        for (const std::string& line : order) {
            if (line == "isready") expected.push_back({"readyok", ""});
            if (line.starts_with("position")) position = AFTER_E4;
            if (line.starts_with("go") && !searching) expected.push_back({"bestmove", position});
            if (line == "stop") {
                expected.push_back({"bestmove", START});
                searching = false;
            }
        }
        expected.push_back({"readyok", ""});
        const std::string context = lines;

        // The bestmove lines come in the expected order; so does a readyok
        // answered during the search. A go run by the command loop may poll
        // and answer later lines before its own bestmove.
        std::vector<std::string> answers;
        while (answers.size() < expected.size()) {
            auto line = engine.readLine();
            ASSERT_TRUE(line) << context;
            if (!line->starts_with("info ")) answers.push_back(*line);
        }
        std::vector<std::string> bestMoves, expectedPositions;
        for (const auto& [answer, fen] : expected)
            if (answer == "bestmove") expectedPositions.push_back(fen);
        for (const std::string& answer : answers)
            if (answer != "readyok") bestMoves.push_back(answer);
        EXPECT_EQ(answers.back(), "readyok") << context;
        ASSERT_EQ(bestMoves.size(), expectedPositions.size()) << context;
        for (size_t i = 0; i < bestMoves.size(); ++i)
            EXPECT_TRUE(isLegal(bestMoveOf(bestMoves[i]), expectedPositions[i]))
                << context << bestMoves[i];
        size_t readyDuringSearch =
            std::find(expected.begin(), expected.end(), std::pair{"bestmove"s, START}) -
            expected.begin();
        EXPECT_EQ(std::find(answers.begin(), answers.end(), bestMoves[0]) - answers.begin(),
                  readyDuringSearch)
            << context;
    } while (std::next_permutation(order.begin(), order.end()));
}

// The input ends while a search that only a stop could end runs, after other
// lines or inside one: the search stops, its move is printed and the process
// ends with status 0.
TEST(BadInputEnd, TheEndOfInputDuringAnEndlessSearchEndsTheProcessAfterItsMove) {
    struct Case {
        std::string input;
        size_t readyReplies;
    };
    const Case cases[] = {
        {"position startpos\ngo\n", 0},
        {"position startpos\ngo ponder movestogo 40\n", 0},
        {"position startpos\ngo infinite\nisready\nposition startpos moves e2e4\n", 1},
        {"position startpos\ngo infinite\nstop", 0},
        {"position startpos\ngo infinite\nisre", 0},
    };
    for (const Case& c : cases) {
        EngineProcess engine(KORVANE_ENGINE_PATH);
        ASSERT_TRUE(engine.readUntil("\n> "));
        engine.write(c.input);
        // A search waits for the rest of a line that has begun to arrive,
        // so only the first iteration is sure to be printed before the end.
        auto seen = engine.readUntil("info depth 1 ");
        ASSERT_TRUE(seen) << c.input;
        engine.closeInput();
        ASSERT_EQ(engine.waitForExit(), 0) << c.input;
        std::vector<std::string> answers = answerLines(*seen + engine.unreadOutput());
        ASSERT_EQ(answers.size(), c.readyReplies + 1) << c.input;
        EXPECT_TRUE(isLegal(bestMoveOf(answers.back()), START)) << c.input;
    }
}

TEST(BadInputEnd, TheEndOfInputInsideALineRunsWhatArrived) {
    struct Case {
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"isready", "readyok\n"},
        {"isre", ""},
        {"position startpos moves e2e4 e7", ""},
        {"position startpos moves e2e4 e7e5 g1\ngo depth 1", "info depth 1 "},
    };
    for (const Case& c : cases) {
        EngineProcess engine(KORVANE_ENGINE_PATH);
        ASSERT_TRUE(engine.readUntil("\n> "));
        engine.write(c.input);
        engine.closeInput();
        ASSERT_EQ(engine.waitForExit(), 0) << c.input;
        EXPECT_TRUE(engine.unreadOutput().starts_with(c.output)) << c.input;
    }
}

} // namespace
