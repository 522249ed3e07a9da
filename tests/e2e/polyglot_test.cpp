// SPDX-License-Identifier: GPL-3.0-or-later
// The engine behind a UCI client that others wrote: polyglot, which turns the
// engine into an xboard engine. The test speaks xboard to polyglot, which
// speaks UCI to the engine, checks each move it relays and logs both sides.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "e2e/engine_process.h"

namespace {

namespace fs = std::filesystem;

// polyglot on the search path, or where Debian installs it; empty when absent.
std::string findPolyglot() {
    std::vector<fs::path> directories;
    if (const char* path = std::getenv("PATH")) {
        std::istringstream entries(path);
        for (std::string entry; std::getline(entries, entry, ':');)
            if (!entry.empty()) directories.emplace_back(entry);
    }
    directories.emplace_back("/usr/games");
    for (const fs::path& directory : directories) {
        fs::path candidate = directory / "polyglot";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// A fresh directory for polyglot's log, removed with the object.
struct TemporaryDirectory {
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "korvane-polyglot-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// polyglot's log lines hold a time stamp, then what happened.
std::string withoutTimeStamp(const std::string& line) { return line.substr(line.find(' ') + 1); }

bool isCoordinateMove(const std::string& move) {
    auto isFile = [](char c) { return c >= 'a' && c <= 'h'; };
    auto isRank = [](char c) { return c >= '1' && c <= '8'; };
    return (move.size() == 4 ||
            (move.size() == 5 && std::string("nbrq").find(move[4]) != std::string::npos)) &&
           isFile(move[0]) && isRank(move[1]) && isFile(move[2]) && isRank(move[3]);
}

// Words polyglot uses when it rejects what the engine or the test sent.
bool reportsAFault(const std::string& line) {
    std::string lower;
    for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"error", "illegal", "unknown", "not a uci engine"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

class Polyglot : public testing::Test {
  protected:
    void SetUp() override {
        polyglot = findPolyglot();
        if (polyglot.empty()) GTEST_SKIP() << "polyglot is not installed (Debian package polyglot)";
        ASSERT_FALSE(directory.path.empty());
        log = directory.path / "polyglot.log";
        adapter = std::make_unique<EngineProcess>(
            polyglot, std::vector<std::string>{"-noini", "-ec", KORVANE_ENGINE_PATH, "-log", "true",
                                               "-lf", log.string()});
        ASSERT_TRUE(adapter->started());
    }

    // Reads polyglot's output up to the next move it relays; the move.
    std::string nextMove() {
        for (;;) {
            auto line = adapter->readLine();
            if (!line) return "(no move)";
            xboardOutput += *line + "\n";
            if (line->rfind("move ", 0) == 0) return line->substr(5);
        }
    }

    std::string readLog() {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string polyglot;
    TemporaryDirectory directory;
    fs::path log;
    std::unique_ptr<EngineProcess> adapter;
    std::string xboardOutput;
};

TEST_F(Polyglot, RelaysTheEnginesMovesOfAGameAndItsAnalysis) {
    adapter->write("xboard\nprotover 2\n");
    auto features = adapter->readUntil("feature done=1\n");
    ASSERT_TRUE(features) << adapter->unreadOutput();
    EXPECT_NE(features->find("feature myname=\"Korvane 3 QZ (64-bit)\""), std::string::npos)
        << *features;

    // An opening played by the test, then the engine plays both sides on a
    // clock of six seconds each: every go hands it the side to move.
    adapter->write("new\nlevel 0 1 0\npost\nforce\n");
    for (const char* move : {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"})
        adapter->write(std::string("usermove ") + move + "\n");
    std::vector<std::string> engineMoves;
    for (int ply = 0; ply < 6; ++ply) {
        adapter->write("time 600\notim 600\ngo\n");
        engineMoves.push_back(nextMove());
        EXPECT_TRUE(isCoordinateMove(engineMoves.back())) << engineMoves.back();
    }

    // Analysis of a mate in one: the engine reaches its deepest iteration at
    // once and must still answer only when polyglot stops it.
    adapter->write("force\nsetboard k7/8/1K6/8/8/8/8/7R w - - 0 1\nanalyze\n");
    auto analysis = adapter->readUntil("\n65 ");
    ASSERT_TRUE(analysis) << adapter->unreadOutput();
    auto deepest = adapter->readLine();
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(deepest->ends_with(" Rh8#")) << *deepest;
    xboardOutput += *analysis + *deepest + "\n";
    adapter->write("exit\nping 1\n");
    auto pong = adapter->readUntil("pong 1\n");
    ASSERT_TRUE(pong) << adapter->unreadOutput();
    xboardOutput += *pong;
    adapter->write("quit\n");
    EXPECT_EQ(adapter->waitForExit(), 0);
    xboardOutput += adapter->unreadOutput();

    // Thinking lines, "depth score time nodes variation": polyglot shows a
    // variation only when it could read every move of the engine's.
    int thinkingLines = 0;
    for (const std::string& line : linesOf(xboardOutput)) {
        EXPECT_FALSE(reportsAFault(line)) << line;
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        ++thinkingLines;
        std::istringstream fields(line);
        std::string depth, score, time, nodes, firstMove;
        EXPECT_TRUE(fields >> depth >> score >> time >> nodes >> firstMove) << line;
    }
    EXPECT_GT(thinkingLines, 0);

    // The log shows each relayed move as the engine's own answer, the
    // analysis answered once, after the stop, and no complaint.
    std::vector<std::string> answers;
    bool analysing = false, stopped = false;
    int analysisAnswers = 0;
    for (const std::string& entry : linesOf(readLog())) {
        std::string line = withoutTimeStamp(entry);
        EXPECT_FALSE(reportsAFault(line)) << line;
        if (line == "Adapter->Engine: go infinite") analysing = true;
        if (analysing && line == "Adapter->Engine: stop") stopped = true;
        if (line.rfind("Engine->Adapter: bestmove ", 0) != 0) continue;
        if (!analysing) {
            answers.push_back(line.substr(26));
        } else {
            ++analysisAnswers;
            EXPECT_TRUE(stopped) << "the analysis answered before it was stopped";
            EXPECT_EQ(line, "Engine->Adapter: bestmove h1h8");
        }
    }
    EXPECT_EQ(answers, engineMoves);
    EXPECT_EQ(analysisAnswers, 1);
}

} // namespace
