// SPDX-License-Identifier: GPL-3.0-or-later
// The go command driven through pipes: the search's output, its answers
// during a search, its clock and its determinism.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/engine_session.h"

namespace {

// Drives the engine as a separate process through EngineSession: command lines go in, and the info
// lines, the best move or the exit status that come back are checked. Fixed-depth searches are
// compared text for text, which works only if a fresh process repeats the same nodes, scores and
// variations. Tests that send a command into a running search first wait for an info line, or
// sleep briefly, so that the search is under way by then. The bench test takes its figures from
// the tools program and repeats a few of its searches in fresh engines.
struct KnownSearch {
    std::string fen;
    // Compared as exact text, so the space after the last move of each line belongs to it.
    std::vector<std::string> infoLines;
    std::string bestMove;
};

// What an independent build of the same search printed for go depth 8, with the
// variations in coordinate notation. After a change that is meant to change
// the search (its commit says "Bench: N"), regenerate them from a fresh engine
// per position, without the time and nps fields:
//   printf 'position fen <FEN>\ngo depth 8\n' | build/korvane |
//       sed -E 's/ time [0-9]+ nps [0-9]+//'
const KnownSearch knownSearches[] = {
    {START,
     {"info depth 1 score cp 48 nodes 40 pv b1c3 ",
      "info depth 2 score cp 20 nodes 105 pv b1c3 b8c6 ",
      "info depth 3 score cp 48 nodes 229 pv b1c3 b8c6 g1f3 ",
      "info depth 4 score cp 20 nodes 892 pv b1c3 b8c6 g1f3 g8f6 ",
      "info depth 5 score cp -4 nodes 2180 pv b1c3 b8c6 g1f3 g8f6 d2d3 ",
      "info depth 6 score cp 20 nodes 4712 pv b1c3 b8c6 g1f3 g8f6 d2d3 d7d6 ",
      "info depth 7 score cp 16 nodes 8280 pv b1c3 b8c6 g1f3 g8f6 d2d3 d7d6 c1e3 ",
      "info depth 8 score cp 20 nodes 17157 pv b1c3 b8c6 g1f3 g8f6 d2d3 d7d6 c1e3 c8e6 "},
     "b1c3"},
    {KIWIPETE,
     {"info depth 1 score cp 134 nodes 8082 pv e2a6 ",
      "info depth 2 score cp 134 nodes 8502 pv e2a6 b4c3 ",
      "info depth 3 score cp 86 nodes 9610 pv e2a6 b4c3 d2c3 ",
      "info depth 4 score cp 86 nodes 11089 pv e2a6 b4c3 d2c3 h3g2 ",
      "info depth 5 score cp 20 nodes 16721 pv e2a6 b4c3 d2c3 e6d5 e4d5 ",
      "info depth 6 score cp 20 nodes 47718 pv e2a6 b4c3 d2c3 e6d5 e4d5 h3g2 ",
      "info depth 7 score cp -29 nodes 148554 pv d5e6 a6e2 c3e2 h3g2 f3g2 e7e6 d2f4 ",
      "info depth 8 score cp -27 nodes 281709 pv d5e6 a6e2 c3e2 h3g2 f3g2 e7e6 d2f4 b6c4 "},
     "d5e6"},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     {"info depth 1 score cp 70 nodes 45 pv b4f4 h4g3 ",
      "info depth 2 score cp 62 nodes 337 pv b4c4 h5h7 ",
      "info depth 3 score cp 62 nodes 930 pv b4c4 h5h7 c4f4 h4g5 ",
      "info depth 4 score cp 12 nodes 2979 pv b4f4 h4g3 f4f7 c7c6 f7g7 g3f4 ",
      "info depth 5 score cp 11 nodes 6555 pv b4f4 h4g3 f4c4 h5h7 b5b6 h7h5 a5b4 ",
      "info depth 6 score cp 14 nodes 14744 pv b4f4 h4g3 f4c4 h5h7 b5b6 h7h5 a5a6 c7b6 ",
      "info depth 7 score cp 25 nodes 40300 pv b4c4 h5h7 a5a6 d6d5 c4f4 h4g3 f4f5 h7h6 a6a5 ",
      "info depth 8 score cp 23 nodes 58452 pv b4c4 h5h7 e2e3 h4g3 e3f4 g3g2 f4f5 g2f3 "},
     "b4c4"},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {"info depth 1 score cp -463 nodes 2124 pv c4c5 ",
      "info depth 2 score cp -463 nodes 2624 pv c4c5 b6c5 b4c5 ",
      "info depth 3 score cp -485 nodes 3606 pv c4c5 a3b4 c5b6 ",
      "info depth 4 score cp -485 nodes 4626 pv c4c5 a3b4 c5b6 b2a1q ",
      "info depth 5 score cp -485 nodes 6619 pv c4c5 a3b4 c5b6 b2a1q d1a1 ",
      "info depth 6 score cp -463 nodes 17229 pv c4c5 b6c5 b4c5 a3c5 d2d4 b2a1q d1a1 c5a7 ",
      "info depth 7 score cp -511 nodes 31818 pv c4c5 b6c5 b4c5 a3c5 g1h1 b2a1q d1a1 a8a7 b5b6 ",
      "info depth 8 score cp -494 nodes 62266 pv c4c5 b6c5 b4c5 a3c5 g1h1 b2a1q d1a1 a8a7 d2d4 "
      "c5d6 "},
     "c4c5"},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     {"info depth 1 score cp 601 nodes 735 pv d7c8r ",
      "info depth 2 score cp 601 nodes 907 pv d7c8r f2d1 ",
      "info depth 3 score cp 601 nodes 1307 pv d7c8r f2d1 c8d8 e7d8 e1d1 ",
      "info depth 4 score cp 512 nodes 2604 pv d7c8r d8c8 e1f2 c8g4 ",
      "info depth 5 score cp 559 nodes 4131 pv d7c8r d8c8 e1f2 c8g4 d1d4 ",
      "info depth 6 score cp 523 nodes 9174 pv d7c8r d8c8 e1f2 b7b5 c4d3 c8g4 ",
      "info depth 7 score cp 558 nodes 18310 pv d7c8r d8c8 e1f2 b7b5 c4d3 e7c5 f2f1 c8e6 ",
      "info depth 8 score cp 557 nodes 99557 pv d7c8r d8c8 e1f2 b8d7 f2g1 d7e5 d1d4 e5c4 "},
     "d7c8r"},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     {"info depth 1 score cp -9 nodes 570 pv g5e3 ",
      "info depth 2 score cp 112 nodes 1044 pv c3d5 e7d8 ",
      "info depth 3 score cp 112 nodes 1665 pv c3d5 e7d8 d5f6 g7f6 ",
      "info depth 4 score cp 94 nodes 2771 pv c3d5 e7d8 d5f6 g7f6 g5h6 ",
      "info depth 5 score cp 124 nodes 3986 pv c3d5 e7d8 d5f6 g7f6 g5h6 c6d4 ",
      "info depth 6 score cp 66 nodes 13207 pv c3d5 e7d8 g5f6 g7f6 a1d1 c6d4 ",
      "info depth 7 score cp 56 nodes 51951 pv c3d5 e7d8 d5f6 g7f6 g5e3 c6d4 e3d4 c5d4 ",
      "info depth 8 score cp 64 nodes 125822 pv c3d5 e7d8 e2d2 g4f3 g2f3 b7b5 g5f6 g7f6 "},
     "c3d5"},
};

TEST(Search, PrintsOneInfoLinePerIterationThenTheBestMove) {
    for (const KnownSearch& known : knownSearches) {
        // A fresh engine per position, as when the lines were recorded: whatever an earlier search
        // left in memory could change the node counts.
        EngineSession session;
        ASSERT_TRUE(session.started);
        SearchOutput output = session.search("position fen " + known.fen, "go depth 8");
        ASSERT_TRUE(output.complete) << known.fen;
        EXPECT_EQ(output.infoLines, known.infoLines) << known.fen;
        EXPECT_EQ(output.bestMove, known.bestMove) << known.fen;
    }
}

TEST(Search, TwoFreshEnginesPrintTheSameSearch) {
    const std::string position =
        "position fen r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPPQ2PP/R4R1K w - - 0 14";
    // Two processes rather than two searches in one, so that the second cannot draw on anything
    // the first left in memory.
    EngineSession first, second;
    ASSERT_TRUE(first.started && second.started);
    SearchOutput a = first.search(position, "go depth 9");
    SearchOutput b = second.search(position, "go depth 9");
    ASSERT_TRUE(a.complete && b.complete);
    // One line per iteration. Without this count, two searches that both printed nothing would
    // pass as equal.
    EXPECT_EQ(a.infoLines.size(), 9u);
    EXPECT_EQ(a.infoLines, b.infoLines);
    EXPECT_EQ(a.bestMove, b.bestMove);
}

TEST(Search, AnswersTheNullMoveWithoutAPositionOrALegalMove) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    session.engine.writeLine("go depth 5");
    SearchOutput output = session.readSearch();
    EXPECT_TRUE(output.infoLines.empty());
    EXPECT_EQ(output.bestMove, "0000");
    // Stalemate, then mate: the queen on f7 takes g8, g7 and h7 from the king on h8 without
    // attacking it, while the queen on g7, guarded by its king on g6, gives check. Both go lines
    // come without a limit and must still be answered.
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"}) {
        output = session.search(std::string("position fen ") + fen, "go");
        EXPECT_TRUE(output.infoLines.empty()) << fen;
        EXPECT_EQ(output.bestMove, "0000") << fen;
    }
    // The engine goes on normally.
    output = session.search("position startpos", "go depth 2");
    EXPECT_EQ(output.infoLines.size(), 2u);
    EXPECT_EQ(output.bestMove, "b1c3");
}

TEST(Search, ARepeatedPositionPrintsAnEmptyVariation) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    // A knight of each side goes out and back twice, so the start position stands on the board for
    // the third time when the search begins.
    SearchOutput output = session.search(
        "position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "go depth 3");
    ASSERT_EQ(output.infoLines.size(), 3u);
    // The four characters of " pv " must end the line, which means that no move follows them.
    for (const std::string& line : output.infoLines)
        EXPECT_EQ(line.substr(line.size() - 4), " pv ") << line;
}

TEST(Search, AClockBelowTheMarginStillCompletesOneIteration) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    // Each side has only 30 ms left, yet depth 1 must finish, since its best move is the answer
    // expected below.
    SearchOutput output = session.search("position startpos", "go wtime 30 btime 30");
    ASSERT_TRUE(output.complete);
    EXPECT_EQ(output.infoLines.size(), 1u);
    EXPECT_EQ(output.bestMove, "b1c3");
}

TEST(Search, AnswersIsreadyDuringAnInfiniteSearchAndStopsOnStop) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    EngineProcess& engine = session.engine;
    engine.writeLine("position startpos");
    engine.writeLine("go infinite");
    // The text up to the mark is taken out of the stream, so it is kept: the last info line may
    // turn out to be in it.
    auto seen = engine.readUntil("info depth 6 ");
    ASSERT_TRUE(seen);
    engine.writeLine("isready");
    auto beforeReady = engine.readUntil("readyok\n");
    ASSERT_TRUE(beforeReady);
    EXPECT_EQ(beforeReady->find("bestmove"), std::string::npos);

    // A go line during the search is ignored, and the search goes on.
    engine.writeLine("go depth 1");
    // This readyok shows that the go line has been read. Had it been run, its depth 1 search would
    // have ended with a bestmove almost at once.
    engine.writeLine("isready");
    auto afterGo = engine.readUntil("readyok\n");
    ASSERT_TRUE(afterGo);
    EXPECT_EQ(afterGo->find("bestmove"), std::string::npos);

    auto stopSent = Clock::now();
    engine.writeLine("stop");
    SearchOutput output = session.readSearch();
    auto stopToBestMove = Clock::now() - stopSent;
    ASSERT_TRUE(output.complete);
    EXPECT_LT(stopToBestMove, 2s);
    // The move of the last completed iteration.
    std::string lastInfo;
    // An iteration can finish between the last readyok and the stop, and then its line is in this
    // output. Otherwise the last info line was read earlier.
    if (!output.infoLines.empty()) {
        lastInfo = output.infoLines.back();
    } else {
        // The three texts follow each other in the stream without a gap, so joining them mends a
        // line that a mark cut in two. If depth 6 is the last iteration, seen ends with "info
        // depth 6 " and the rest of that line opens beforeReady.
        std::string before = *seen + *beforeReady + *afterGo;
        size_t start = before.rfind("info depth ");
        lastInfo = before.substr(start, before.find('\n', start) - start);
    }
    EXPECT_EQ(output.bestMove, firstPvMove(lastInfo)) << lastInfo;

    // Only the one search answered.
    engine.writeLine("isready");
    // An answer to the ignored go, or a second one to the stop, would stand in front of this
    // readyok.
    auto rest = engine.readUntil("readyok\n");
    ASSERT_TRUE(rest);
    EXPECT_EQ(*rest, "readyok\n");
}

TEST(Search, APositionSentDuringASearchIsTheNextSearchsPosition) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    EngineProcess& engine = session.engine;
    engine.writeLine("position startpos");
    engine.writeLine("go infinite");
    ASSERT_TRUE(engine.readUntil("info depth 5 "));
    engine.writeLine("position fen " + KIWIPETE);
    // The readyok shows that the position line has been read before the stop goes out, so the
    // change does fall within the search.
    engine.writeLine("isready");
    ASSERT_TRUE(engine.readUntil("readyok\n"));
    engine.writeLine("stop");
    SearchOutput output = session.readSearch();
    ASSERT_TRUE(output.complete);
    // The running search kept its own position.
    ProgramRun legal = runProgram(KORVANE_TOOLS_PATH, {"moves", START});
    // The spaces on both sides make the move match as a whole word; without them a7a8 would be
    // found inside a7a8q.
    EXPECT_NE((" " + legal.output).find(" " + output.bestMove + " "), std::string::npos)
        << output.bestMove;
    engine.writeLine("go depth 1");
    output = session.readSearch();
    ASSERT_EQ(output.infoLines.size(), 1u);
    // The first line of the KIWIPETE entry in knownSearches, down to the node count, so this
    // search uses the position sent meanwhile and owes nothing to the search before it.
    EXPECT_EQ(output.infoLines[0], "info depth 1 score cp 134 nodes 8082 pv e2a6 ");
}

TEST(Search, LinesAfterAStopWaitForTheCommandLoop) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    EngineProcess& engine = session.engine;
    engine.writeLine("position fen " + KIWIPETE);
    engine.writeLine("go infinite");
    ASSERT_TRUE(engine.readUntil("info depth 4 "));
    // One write for both lines, so that isready can already be waiting behind the stop when the
    // search reads it.
    engine.write("stop\nisready\n");
    auto text = engine.readUntil("readyok\n");
    ASSERT_TRUE(text);
    size_t bestMove = text->find("bestmove ");
    ASSERT_NE(bestMove, std::string::npos);
    // Nothing may stand between the bestmove line and readyok. For a text of just bestmove e2a6
    // and readyok, the first line feed is at 13, and 13 + 1 equals the size of 22 less the 8
    // characters of readyok and its line feed.
    EXPECT_EQ(text->find('\n', bestMove) + 1, text->size() - std::string("readyok\n").size());
}

TEST(Search, QuitDuringASearchEndsWithStatusZeroAndNoBestMove) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    session.engine.writeLine("position startpos");
    session.engine.writeLine("go infinite");
    ASSERT_TRUE(session.engine.readUntil("info depth 5 "));
    session.engine.writeLine("quit");
    EXPECT_EQ(session.engine.waitForExit(), 0);
    // Info lines printed after the last read can still be here, so the test rules out a bestmove
    // and not all output.
    EXPECT_EQ(session.engine.unreadOutput().find("bestmove"), std::string::npos);
}

TEST(Search, TheEndOfInputEndsASearchAndThenTheProcess) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    session.engine.writeLine("position startpos");
    session.engine.writeLine("go infinite");
    ASSERT_TRUE(session.engine.readUntil("info depth 4 "));
    // readUntil stopped in the middle of the depth 4 line. Taking its rest here lets readSearch
    // begin at the start of a line.
    ASSERT_TRUE(session.engine.readLine());
    // Unlike quit, the end of the input still has the search give its best move before the process
    // ends.
    session.engine.closeInput();
    SearchOutput output = session.readSearch();
    EXPECT_TRUE(output.complete);
    EXPECT_EQ(session.engine.waitForExit(), 0);
}

// Six queens a side among all the other pieces: capture sequences that would
// take hours to exhaust.
TEST(Search, AContrivedPositionStillObeysTheClockAndStop) {
    const std::string position =
        "position fen kqrbnqrb/qnqrqbqn/8/8/8/8/QNQRQBQN/KQRBNQRB w - - 0 1";
    EngineSession session;
    ASSERT_TRUE(session.started);
    auto sent = Clock::now();
    SearchOutput output = session.search(position, "go movetime 200");
    EXPECT_TRUE(output.complete);
    EXPECT_NE(output.bestMove, "0000");
    EXPECT_LT(Clock::now() - sent, 3s);
    session.engine.writeLine("go infinite");
    // A plain sleep, since waiting for an info line could take far too long if the first iteration
    // does not finish.
    std::this_thread::sleep_for(200ms);
    sent = Clock::now();
    session.engine.writeLine("stop");
    output = session.readSearch();
    EXPECT_TRUE(output.complete);
    EXPECT_LT(Clock::now() - sent, 3s);
}

TEST(Search, AFixedMoveTimeEndsNearItsBudget) {
    EngineSession session;
    ASSERT_TRUE(session.started);
    session.engine.writeLine("position startpos");
    auto sent = Clock::now();
    session.engine.writeLine("go movetime 500");
    SearchOutput output = session.readSearch();
    auto took = Clock::now() - sent;
    ASSERT_TRUE(output.complete);
    // The engine's clock counts whole milliseconds, so its 500 can be a
    // fraction of one short of ours.
    EXPECT_GE(took, 499ms);
    EXPECT_LT(took, 2500ms);
}

// Each bench line shows what a fresh engine prints for the same search.
TEST(Bench, MatchesFreshEnginesSearchingTheSamePositions) {
    ProgramRun bench = runProgram(KORVANE_TOOLS_PATH, {"bench", "4"});
    ASSERT_EQ(bench.status, 0) << bench.errors;
    std::istringstream lines(bench.output);
    std::string line;
    uint64_t total = 0;
    int positions = 0;
    // Stops at the summary, the line that starts with "bench ", and leaves it in line for the
    // check after the loop.
    while (std::getline(lines, line) && line.rfind("bench ", 0) != 0) {
        ++positions;
        std::string nodes = figureAfter(line, "nodes");
        std::string bestMove = figureAfter(line, "bestmove");
        ASSERT_FALSE(nodes.empty() || bestMove.empty()) << line;
        total += std::stoull(nodes);
        // A few of them: an opening, a side in check, a promotion.
        if (positions != 1 && positions != 16 && positions != 20) continue;
        std::string fen = line.substr(line.find(bestMove) + bestMove.size());
        fen = fen.substr(fen.find_first_not_of(' '));
        EngineSession session;
        ASSERT_TRUE(session.started);
        SearchOutput output = session.search("position fen " + fen, "go depth 4");
        ASSERT_EQ(output.infoLines.size(), 4u) << line;
        // One bench run covers all the positions, yet the count must equal a fresh engine's, so
        // nothing may carry over from one position to the next.
        EXPECT_EQ(figureAfter(output.infoLines.back(), "nodes"), nodes) << line;
        EXPECT_EQ(output.bestMove, bestMove) << line;
    }
    // With fewer lines, the fresh-engine checks at 16 and 20 would be skipped without a failure.
    EXPECT_GE(positions, 20);
    // The total must be the sum of the lines above. The time and nps differ from run to run, so
    // they are copied from the line itself.
    EXPECT_EQ(line, "bench nodes " + std::to_string(total) + " time " + figureAfter(line, "time") +
                        " nps " + figureAfter(line, "nps"));
    EXPECT_EQ(std::getline(lines, line).eof(), true);
}

} // namespace
