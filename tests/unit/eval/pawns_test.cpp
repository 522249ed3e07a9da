// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "unit/test_support.h"

namespace {

struct PawnCase {
    const char* what;
    const char* fen;
    int32_t opening, endgame;
    int32_t kingSide[2], centre[2], queenSide[2];
    uint8_t passedFiles[2], pawnCount[2];
};

const PawnCase pawnCases[] = {
    {"start position: both sides cancel, unbroken second-rank shelter",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     0,
     0,
     {3, 3},
     {3, 3},
     {3, 3},
     {0, 0},
     {8, 8}},
    {"lone pawn on e7: passed and isolated, e-file shelters like an empty file",
     "7k/4P3/8/8/8/8/8/K7 w - - 0 1",
     2272 - 640,
     -448,
     {126, 126},
     {162, 162},
     {144, 144},
     {1 << 4, 0},
     {1, 0}},
    // Front pawn: passed 534, isolated -640. Rear pawn: half of 320, isolated
    // with a pawn ahead -480, doubled -256 / -640, backward -384 / -256.
    {"e4 and e2: the rear pawn is passed at half, doubled, isolated and backward",
     "7k/8/8/8/4P3/8/4P3/K7 w - - 0 1",
     534 - 640 + 160 - 480 - 256 - 384,
     -448 - 448 - 640 - 256,
     {126, 126},
     {18 + 54 + 1 + 36, 162},
     {144, 144},
     {1 << 4, 0},
     {2, 0}},
    // e5 is a candidate (one sentry, one supporter, guarded by d4) 710 / 1420;
    // d4 is passed 534 and backward -384 / -256; Black's f7 is isolated.
    {"candidate, backward passed pawn and an isolated black pawn",
     "7k/5p2/8/4P3/3P4/8/8/K7 w - - 0 1",
     710 + 534 - 384 + 640,
     1420 - 256 + 448,
     {126, 1 + 36 + 54},
     {18 + 3 * 9 / 2 + 3 * 16 / 2 + 36, 18 + 54 + 54 + 1},
     {18 + 36 + 54 + 9, 144},
     {1 << 3, 0},
     {2, 1}},
};

TEST(PawnStructure, EntriesOfKnownStructures) {
    for (const PawnCase& c : pawnCases) {
        SCOPED_TRACE(c.what);
        const Position pos = positionFrom(c.fen);
        PawnEntry entry{};
        evaluatePawns(pos, entry);
        EXPECT_EQ(entry.opening, c.opening);
        EXPECT_EQ(entry.endgame, c.endgame);
        for (int colour : {WHITE, BLACK}) {
            SCOPED_TRACE(colour == WHITE ? "white" : "black");
            EXPECT_EQ(entry.shelterKingSide[colour], c.kingSide[colour]);
            EXPECT_EQ(entry.shelterCentre[colour], c.centre[colour]);
            EXPECT_EQ(entry.shelterQueenSide[colour], c.queenSide[colour]);
            EXPECT_EQ(entry.passedFiles[colour], c.passedFiles[colour]);
            EXPECT_EQ(entry.pawnCount[colour], c.pawnCount[colour]);
        }
    }
}

TEST(PawnTable, StoredEntryIsUsedUntilAnotherStructureTakesTheSlot) {
    clearPawnTable();
    const Position pos = positionFrom("7k/8/8/8/4P3/8/4P3/K7 w - - 0 1");
    PawnEntry& slot = pawnTable[pos.pawnKey & (PAWN_TABLE_SIZE - 1)];

    const PawnEntry& first = probePawnTable(pos);
    EXPECT_EQ(&first, &slot);
    EXPECT_EQ(slot.pawnKey, pos.pawnKey);
    const int32_t computed = slot.opening;

    // A hit returns the slot untouched, whatever it holds.
    slot.opening = 12345;
    EXPECT_EQ(probePawnTable(pos).opening, 12345);

    // Another structure in the same slot evicts it.
    slot.pawnKey ^= 1;
    EXPECT_EQ(probePawnTable(pos).opening, computed);
    EXPECT_EQ(slot.pawnKey, pos.pawnKey);
}

TEST(PawnTable, PawnlessPositionReadsTheInitialZerosUntilSlotZeroIsReplaced) {
    clearPawnTable();
    // White's king shelters worse on the king side (126) than Black's in the
    // centre (162) once the entry is computed: 36 x 32 more for White.
    const Position pos = positionFrom("4k3/8/8/8/8/8/8/R5K1 w - - 0 1");
    ASSERT_EQ(pos.pawnKey, 0u);
    EvalInfo info{};

    EXPECT_EQ(evaluate(pos, info), 540);
    EXPECT_EQ(pawnTable[0].shelterKingSide[WHITE], 0);
    EXPECT_EQ(pawnTable[0].shelterCentre[BLACK], 0);

    // Some pawn structure whose key falls into slot 0 replaces it.
    pawnTable[0].pawnKey = PAWN_TABLE_SIZE;
    EXPECT_EQ(evaluate(pos, info), 543);
    const PawnEntry& computed = pawnTable[0];
    EXPECT_EQ(computed.pawnKey, 0u);
    for (int colour : {WHITE, BLACK}) {
        EXPECT_EQ(computed.shelterKingSide[colour], 126);
        EXPECT_EQ(computed.shelterCentre[colour], 162);
        EXPECT_EQ(computed.shelterQueenSide[colour], 144);
        EXPECT_EQ(computed.pawnCount[colour], 0);
    }
    EXPECT_EQ(computed.opening, 0);
    EXPECT_EQ(computed.endgame, 0);
}

} // namespace
