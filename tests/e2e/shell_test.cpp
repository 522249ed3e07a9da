// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's command shell driven through pipes, as an interface drives it.
#include <gtest/gtest.h>

#include "e2e/engine_process.h"

namespace {

const char* const BANNER = "\n"
                           "Korvane 3 QZ (64-bit) by Velloran\n"
                           "https://korvane.example/\n"
                           "compile by Dorvask [15-07-2011]\n"
                           "\n> ";

const char* const UCI_REPLY = "\nid name Korvane 3 QZ (64-bit)\n"
                              "\nid author Velloran\n"
                              "uciok\n";

// An engine that has printed its banner.
class Shell : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine.started());
        ASSERT_EQ(engine.readUntil("\n> "), BANNER);
    }

    // Sends the lines, then isready and uci, and returns what was printed
    // before their replies: a stray reply to any of the lines shows up in it.
    std::string outputOf(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) engine.write(line);
        engine.writeLine("isready");
        engine.writeLine("uci");
        const std::string replies = std::string("readyok\n") + UCI_REPLY;
        std::string text = engine.readUntil("uciok\n").value_or("(no uciok)");
        if (!text.ends_with(replies)) return text;
        return text.substr(0, text.size() - replies.size());
    }

    EngineProcess engine{KORVANE_ENGINE_PATH};
};

TEST_F(Shell, AnswersUciWithItsFiveLines) {
    engine.writeLine("uci");
    EXPECT_EQ(engine.readUntil("uciok\n"), UCI_REPLY);
    engine.writeLine("uci and more words");
    EXPECT_EQ(engine.readUntil("uciok\n"), UCI_REPLY);
}

TEST_F(Shell, SplitsWordsAtSpacesOnly) {
    engine.writeLine("   isready   ");
    EXPECT_EQ(engine.readUntil("readyok\n"), "readyok\n");
    engine.writeLine("isready now");
    EXPECT_EQ(engine.readUntil("readyok\n"), "readyok\n");
    // A tab, or any other byte, is part of the word.
    EXPECT_EQ(outputOf({"isready\tnow\n", "isready\v\n", std::string("isready\0\n", 9)}), "");
}

TEST_F(Shell, PrintsNothingForUnknownOrSilentWords) {
    EXPECT_EQ(outputOf({"\n", "      \n", "ISREADY\n", "Isready\n", "UCI\n", "xyzzy\n",
                        "setoption name Hash value 16\n", "register later\n", "ucinewgame\n",
                        "stop\n", "ponderhit\n", "position startpos moves e2e4\n",
                        "position fen not-a-fen\n", "debug on\n"}),
              "");
}

TEST_F(Shell, QuitEndsWithStatusZeroAndNoOutput) {
    engine.writeLine("quit now");
    EXPECT_EQ(engine.waitForExit(), 0);
    EXPECT_EQ(engine.unreadOutput(), "");
}

TEST_F(Shell, EndOfInputEndsWithStatusZero) {
    engine.closeInput();
    EXPECT_EQ(engine.waitForExit(), 0);
    EXPECT_EQ(engine.unreadOutput(), "");
}

TEST_F(Shell, RunsALastLineWithoutLineFeed) {
    engine.write("isready");
    engine.closeInput();
    EXPECT_EQ(engine.waitForExit(), 0);
    EXPECT_EQ(engine.unreadOutput(), "readyok\n");
}

TEST_F(Shell, ReadsLinesEndedByCarriageReturnAndLineFeed) {
    engine.write("uci\r\n");
    EXPECT_EQ(engine.readUntil("uciok\n"), UCI_REPLY);
    engine.write("isready\r\n");
    EXPECT_EQ(engine.readUntil("readyok\n"), "readyok\n");
    // Only a carriage return right before the line feed goes.
    EXPECT_EQ(outputOf({"isready\r\r\n", "isready\rx\n"}), "");
}

TEST_F(Shell, SkipsALineTooLongAndReadsTheNextFromItsStart) {
    const size_t longest = 16383;
    std::string fits = "isready" + std::string(longest - 7, ' ');
    std::string tooLong = fits + " ";
    engine.writeLine(fits);
    EXPECT_EQ(engine.readUntil("readyok\n"), "readyok\n");
    engine.write(fits + "\r\n");
    EXPECT_EQ(engine.readUntil("readyok\n"), "readyok\n");
    // A cut line would read as isready; skipped, it prints nothing.
    EXPECT_EQ(outputOf({tooLong + "\n", tooLong + std::string(40000, 'x') + "\n", fits + "\rx\n"}),
              "");
}

} // namespace
