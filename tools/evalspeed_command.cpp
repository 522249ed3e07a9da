// SPDX-License-Identifier: GPL-3.0-or-later
// evalspeed [seconds]: evaluations per second over a varied set of positions.
// The set is a list of openings, middlegames and endgames, each followed by a
// fixed pseudo-random walk of legal moves; positions in check are left out, as
// the search never evaluates them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "commands.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"

namespace {

const char* const startFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/ppp1pppp/5n2/3p4/3P4/5N2/PPP1PPPP/RNBQKB1R w KQkq - 2 3",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 6 11",
    "r2q1rk1/1b2bppp/p2ppn2/1p6/3BPP2/2NB4/PPPQ2PP/2KR3R w - - 0 13",
    "2kr3r/ppp2ppp/2n5/2b1p3/4P1b1/2P2N2/PP1N1PPP/R1B1K2R w KQ - 4 11",
    "3r2k1/pp3pp1/2p4p/8/3P4/2P3P1/PP3P1P/3R2K1 w - - 0 25",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 b - - 0 40",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 50",
    "8/pp3k2/2p5/8/8/2P5/PP3K2/8 w - - 0 35",
    "6k1/5p2/6p1/8/2B5/6P1/5PK1/3b4 w - - 0 45",
    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
    "8/8/1p4k1/p1p3p1/P1P3P1/1P4K1/8/8 b - - 0 60",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPB2PP1/RNBQR1K1 w - - 0 13",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/QQQQKQQQ w kq - 0 1",
    "8/8/8/3k4/8/8/8/R3K2R w KQ - 0 1",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5",
};

constexpr int WALK_PLIES = 80;

uint64_t nextRandom(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

std::vector<Position> buildPositionSet() {
    std::vector<Position> positions;
    uint64_t random = 0x9E3779B97F4A7C15ull;
    Move moves[MAX_MOVES];
    for (const char* fen : startFens) {
        Position pos;
        if (!readFen(pos, fen)) continue;
        for (int ply = 0; ply < WALK_PLIES; ++ply) {
            if (!inCheck(pos)) positions.push_back(pos);
            const int count = generateLegalMoves(pos, moves);
            if (count == 0) break;
            UndoInfo undo;
            makeMove(pos, moves[nextRandom(random) % count], undo);
        }
    }
    return positions;
}

// Runs one pass of `body` over the set repeatedly for at least `seconds`;
// returns the passes per second times the set size.
template <typename Body>
double timedRate(const std::vector<Position>& positions, double seconds, Body body) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    uint64_t done = 0;
    double elapsed = 0;
    do {
        for (const Position& pos : positions) body(pos);
        done += positions.size();
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return done / elapsed;
}

} // namespace

int evalspeedCommand(int argc, char** argv) {
    if (argc > 1) return usageError("evalspeed takes at most one argument: seconds");
    double seconds = 2.0;
    if (argc == 1) {
        char* end = nullptr;
        seconds = std::strtod(argv[0], &end);
        if (end == argv[0] || *end != '\0' || !(seconds > 0 && seconds <= 3600))
            return usageError("evalspeed: seconds must be above 0 and at most 3600");
    }

    const std::vector<Position> positions = buildPositionSet();
    // Every evaluation writes the pawn table; the pawn structures go to an
    // entry that the fingerprint below reads, so no call can be optimised away.
    PawnEntry scratch{};

    clearPawnTable();
    const double evalRate = timedRate(positions, seconds, [&](const Position& pos) {
        EvalInfo info;
        evaluate(pos, info);
    });
    // The cost of a pawn table miss: the pawn structure alone.
    const double pawnRate = timedRate(positions, seconds / 4,
                                      [&](const Position& pos) { evaluatePawns(pos, scratch); });

    // One more pass, untimed: how often the table answered, and a fingerprint
    // of the results from a fresh table.
    uint64_t hits = 0;
    for (const Position& pos : positions) {
        hits += pawnTable[pos.pawnKey & (PAWN_TABLE_SIZE - 1)].pawnKey == pos.pawnKey;
        EvalInfo info;
        evaluate(pos, info);
    }
    clearPawnTable();
    uint64_t checksum = static_cast<uint64_t>(scratch.opening);
    for (const Position& pos : positions) {
        EvalInfo info;
        const int score = evaluate(pos, info);
        checksum = checksum * 31 + static_cast<uint64_t>(score) + info.phaseWeight[WHITE] * 7 +
                   info.phaseWeight[BLACK] * 5 + info.kingDanger[WHITE] * 3 +
                   info.kingDanger[BLACK];
    }

    std::printf("positions %zu evaluations/s %.0f pawn-table-hits %.1f%% pawn-structures/s %.0f "
                "checksum %016llx\n",
                positions.size(), evalRate, 100.0 * hits / positions.size(), pawnRate,
                static_cast<unsigned long long>(checksum));
    return 0;
}
