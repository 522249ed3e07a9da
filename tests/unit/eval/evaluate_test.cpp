// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "eval/king_attack.h"
#include "eval/passed_pawns.h"
#include "eval/pawns.h"
#include "unit/test_support.h"

namespace {

struct EvalCase {
    const char* fen;
    int score;
    int phaseWhite, phaseBlack;
    int dangerWhite, dangerBlack;
};

const EvalCase evalCases[] = {
    // Everything cancels but the tempo, for either side to move.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 20, 12, 12, 0, 0},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 20, 12, 12, 0, 0},
    {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 117, 0, 0, 0, 0},
    // An unstoppable pawn either way; the endgame tempo counts for each side.
    {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", 1184, 0, 0, 0, 0},
    {"8/4P3/8/8/8/8/k7/4K3 b - - 0 1", -1164, 0, 0, 0, 0},
    {"6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", 10, 0, 0, 0, 0},
    {"r3k2r/ppp2ppp/2n1b3/3pP3/3P4/2N1B3/PP3PPP/R3K2R w KQkq - 0 1", 43, 6, 6, 0, 0},
    // Figures of an independent implementation. After a change that is meant
    // to change the evaluation, regenerate them (score, phases, danger) with
    //   build/korvane-tools eval "<FEN>"
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 95, 12, 12, 0, 0},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1", -55, 12, 12, 0, 0},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", -62, 2, 2, 1, 0},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1", 85, 2, 2, 1, 0},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 116, 12, 12, 0, 1},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 69, 12, 12, 0, 1},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R b KQ - 1 8", -29, 12, 12, 0, 1},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 20, 12, 12, 0, 0},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - - 0 10", 20, 12, 12, 0, 0},
};

TEST(Evaluate, KnownPositions) {
    for (const EvalCase& c : evalCases) {
        SCOPED_TRACE(c.fen);
        const Position pos = positionFrom(c.fen);
        clearPawnTable();
        EvalInfo info{};
        EXPECT_EQ(evaluate(pos, info), c.score);
        EXPECT_EQ(info.phaseWeight[WHITE], c.phaseWhite);
        EXPECT_EQ(info.phaseWeight[BLACK], c.phaseBlack);
        EXPECT_EQ(info.kingDanger[WHITE], c.dangerWhite);
        EXPECT_EQ(info.kingDanger[BLACK], c.dangerBlack);
    }
}

TEST(Evaluate, KingDangerNeedsTwoAttackUnits) {
    struct DangerCase {
        const char* what;
        const char* fen;
        int dangerWhite;
    };
    const DangerCase cases[] = {
        {"one knight", "4k3/8/8/8/8/4n3/8/6K1 w - - 0 1", 0},
        {"knight and rook", "4kr2/8/8/8/8/4n3/8/6K1 w - - 0 1", 1},
        {"pawn and knight", "4k3/8/8/8/8/4n2p/8/6K1 w - - 0 1", 1},
        {"queen within two squares", "4k3/8/8/8/8/8/4q3/6K1 w - - 0 1", 1},
        {"queen further away", "4k3/8/8/8/8/8/2q5/6K1 w - - 0 1", 0},
    };
    for (const DangerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Position pos = positionFrom(c.fen);
        EvalInfo info{};
        evaluate(pos, info);
        EXPECT_EQ(info.kingDanger[WHITE], c.dangerWhite);
        EXPECT_EQ(info.kingDanger[BLACK], 0);
    }
}

TEST(KingAttack, ScaleFollowsUnitsAndStaysAtItsLastEntryBeyondFifteen) {
    EXPECT_EQ(kingAttackBonus(0, 640), 0);
    EXPECT_EQ(kingAttackBonus(1, 640), 60);
    EXPECT_EQ(kingAttackBonus(2, 1760), 935);
    EXPECT_EQ(kingAttackBonus(9, 7680), 7650);
    for (int units : {15, 16, 17, 31}) EXPECT_EQ(kingAttackBonus(units, 61440), 61440) << units;
}

TEST(KingAttack, EightQueensAroundTheKingGiveSixteenUnits) {
    // Every queen stands a knight's jump from the king, so each counts two units.
    const Position pos = positionFrom("8/3Q1Q2/2Q3Q1/4k3/2Q3Q1/3Q1Q2/8/7K b - - 0 1");
    EvalInfo info{};
    evaluate(pos, info);
    EXPECT_EQ(info.kingDanger[BLACK], 1);
    EXPECT_EQ(info.phaseWeight[WHITE], 32);
}

TEST(PassedPawns, FreePawnOnTheSeventhAgainstPieces) {
    // The black knight only makes Black's material count; it does not cover e8.
    const Position pos = positionFrom("k7/4P3/8/8/8/8/8/4K2n w - - 0 1");
    const PawnEntry& entry = probePawnTable(pos);
    const int32_t phaseWeight[2] = {0, 1};
    // own 7, enemy 4: (7200 + 2944 - 1120 - 640) * 256, rounded, plus 640.
    EXPECT_EQ(passedPawnsEndgame(pos, entry, WHITE, phaseWeight), 9024);
    EXPECT_EQ(passedPawnsEndgame(pos, entry, BLACK, phaseWeight), 0);
}

TEST(PassedPawns, RaceAgainstTheBareKingCountsTheDefendersMove) {
    // The black king is five moves from e8; the pawn needs four.
    const int32_t noPieces[2] = {0, 0};
    Position pos = positionFrom("8/8/8/8/4P3/2k5/8/4K3 w - - 0 1");
    const PawnEntry& entry = probePawnTable(pos);
    // (30720 + 736 * 2 - 160 * 4 - 640) * 28, rounded, plus 640.
    EXPECT_EQ(passedPawnsEndgame(pos, entry, WHITE, noPieces), 4021);
    pos.sideToMove = BLACK;
    // (5120 + 736 * 2 - 160 * 4 - 640) * 28, rounded, plus 640.
    EXPECT_EQ(passedPawnsEndgame(pos, entry, WHITE, noPieces), 1221);
}

TEST(PassedPawns, PawnBehindItsPassedPawnScoresHalf) {
    const int32_t noPieces[2] = {0, 0};
    const Position pos = positionFrom("4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1");
    const PawnEntry& entry = probePawnTable(pos);
    // e4: (5120 + 736 * 3 - 160 * 4 - 640) * 28 -> 1302; e2: weight 0 -> 640, halved.
    EXPECT_EQ(passedPawnsEndgame(pos, entry, WHITE, noPieces), 1302 + 320);
}

TEST(PassedPawns, BlackIsScoredFromItsOwnSide) {
    // The mirror of the free pawn on the seventh: a white knight on h8.
    const Position pos = positionFrom("4k2N/8/8/8/8/8/4p3/K7 b - - 0 1");
    const PawnEntry& entry = probePawnTable(pos);
    const int32_t phaseWeight[2] = {1, 0};
    EXPECT_EQ(passedPawnsEndgame(pos, entry, BLACK, phaseWeight), 9024);
}

} // namespace
