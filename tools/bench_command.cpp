// SPDX-License-Identifier: GPL-3.0-or-later
// bench [depth]: searches a fixed set of positions to a fixed depth, each from
// the state of a freshly started engine, so that every line shows what a new
// korvane process prints for "go depth <depth>". The node total is the
// search's signature: any change to what the search does changes it.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "commands.h"
#include "protocol/move_text.h"
#include "search/search.h"
#include "search/transposition_table.h"

namespace {

// Measures the search by running it over a fixed list of positions and printing nodes, score and
// best move for each, then the totals and speed. The command checks its depth argument, allocates
// the search memory once, and for each position loads the FEN, resets the search state, advances
// the table generation and searches. That order keeps each result independent of the positions
// before it.
constexpr int DEFAULT_BENCH_DEPTH = 9;
// The usage message below spells out this limit as 65, so the two must change together. It is one
// above MAX_TOOL_DEPTH, the limit of parseDepthArgument.
constexpr int DEEPEST_BENCH_DEPTH = 65;

// Totals compare only between runs with the same list and depth: adding, removing or editing an
// entry changes the sum.
const char* const benchPositions[] = {
    // Openings.
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
    "rnbqkb1r/ppp1pppp/5n2/3p4/3P1B2/5N2/PPP1PPPP/RN1QKB1R b KQkq - 3 3",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 1 7",
    // Middlegames.
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r2q1rk1/pp1bbppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R1BQ1RK1 w - - 4 10",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPPQ2PP/R4R1K w - - 0 14",
    "3r1rk1/p4ppp/2p2n2/1pq1p3/4P3/1BP2Q1P/PP3PP1/3RR1K1 b - - 0 21",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    // Side to move in check.
    "rnb1kbnr/pp1ppppp/8/q1p5/8/3P4/PPP1PPPP/RNBQKBNR w KQkq - 1 3",
    "rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "6k1/5ppp/8/8/8/1q6/5PPP/1R4K1 w - - 0 1",
    // Promotions.
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "3r4/2P5/8/8/8/6k1/6p1/6K1 w - - 0 1",
    "8/P7/8/8/8/8/6k1/K7 w - - 0 1",
    // Endgames.
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "8/5pk1/6p1/7p/1r5P/6P1/5PK1/R7 w - - 0 40",
    "8/3k4/8/2p1p3/2P1P3/2KB4/8/8 w - - 0 1",
    "8/8/3k4/8/2n5/5K2/6P1/8 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/8/8/8/4k3/8/8/2Q1K3 w - - 0 1",
    "8/8/8/3k4/8/8/8/R3K3 w Q - 0 1",
};

} // namespace

int benchCommand(int argc, char** argv) {
    if (argc > 1) return usageError("bench expects at most one argument, the depth");
    int depth = DEFAULT_BENCH_DEPTH;
    if (argc == 1) {
        char* end = nullptr;
        long value = std::strtol(argv[0], &end, 10);
        // An empty argument also leaves end at the terminator, hence the first test. Text such as
        // "12x" stops at the x, and a number too large for long is clamped by strtol and fails the
        // range test, so the cast to int loses nothing.
        if (*argv[0] == '\0' || *end != '\0' || value < 1 || value > DEEPEST_BENCH_DEPTH)
            return usageError("bench depth must be a whole number from 1 to 65");
        depth = static_cast<int>(value);
    }

    // Must come before the loop, which resets this memory and reads searchContext.
    allocateSearchMemory();

    static Position pos;
    uint64_t totalNodes = 0;
    uint64_t totalMs = 0;
    int index = 0;
    for (const char* fen : benchPositions) {
        ++index;
        // A refused FEN ends the run before the totals line, so a partial sum is never printed as
        // the signature.
        if (!loadFenArgument(fen, pos)) return USAGE_ERROR;
        resetSearchState();
        // As the go command does before every search.
        ttAdvanceGeneration();
        // The clock covers the search alone, not the FEN reading or the reset.
        uint64_t startMs = nowMs();
        SearchResult result = findBestMove(pos, {depth, -1});
        uint64_t ms = nowMs() - startMs;
        // Taken as this search's own count, so both counters must start from zero for each
        // position; a running count would enter the total repeatedly.
        uint64_t nodes = searchContext->nodes + searchContext->quiescenceNodes;
        totalNodes += nodes;
        totalMs += ms;
        std::printf("%2d nodes %10" PRIu64 " score %6d bestmove %-5s %s\n", index, nodes,
                    result.score, result.move == 0 ? "0000" : moveToText(result.move).c_str(), fen);
    }
    // Multiplying before the integer division keeps the precision: 3000 nodes in 2 ms give
    // 1500000. A total of 0 ms is divided as 1. Time and speed vary between runs.
    std::printf("bench nodes %" PRIu64 " time %" PRIu64 " nps %" PRIu64 "\n", totalNodes, totalMs,
                totalNodes * 1000 / (totalMs == 0 ? 1 : totalMs));
    return 0;
}
