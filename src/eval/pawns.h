// SPDX-License-Identifier: GPL-3.0-or-later
// Pawn structure: everything the evaluation derives from the pawns alone,
// cached by pawn key in a small table that lives for the whole run.
#pragma once

#include "board/position.h"
#include "eval/bit_count.h"

// The squares of the a-file; times a byte of file bits, those files' squares.
constexpr Bitboard A_FILE = 0x0101010101010101;

struct PawnEntry {
    uint64_t pawnKey;
    // White minus Black, in 1/32 centipawn.
    int32_t opening;
    int32_t endgame;
    // Shelter of each colour's king on the f-h, c-f and a-d files; larger is worse.
    int32_t shelterKingSide[2];
    int32_t shelterCentre[2];
    int32_t shelterQueenSide[2];
    // Bit f (0 = a-file) set when the colour has a passed pawn on file f.
    uint8_t passedFiles[2];
    uint8_t pawnCount[2];
};

constexpr int PAWN_TABLE_SIZE = 1024;

// Zero-filled at start-up; the engine itself never clears it.
extern PawnEntry pawnTable[PAWN_TABLE_SIZE];

// Fills every field but pawnKey from the pawns of the position.
void evaluatePawns(const Position& pos, PawnEntry& entry);
#if KORVANE_COUNT_CHOICE
// The same, for the evaluation built with the bit-count instruction.
void evaluatePawnsCountingInHardware(const Position& pos, PawnEntry& entry);
#endif

// The entry of the position's pawn key: the stored one when its key matches,
// otherwise the slot is recomputed for this position.
template <bool Hardware = false> const PawnEntry& probePawnTable(const Position& pos) {
    PawnEntry& entry = pawnTable[pos.pawnKey & (PAWN_TABLE_SIZE - 1)];
    if (entry.pawnKey != pos.pawnKey) {
        entry.pawnKey = pos.pawnKey;
#if KORVANE_COUNT_CHOICE
        if constexpr (Hardware) {
            evaluatePawnsCountingInHardware(pos, entry);
            return entry;
        }
#endif
        evaluatePawns(pos, entry);
    }
    return entry;
}

// A slot never written since the table was emptied still reads all zeros; a
// written one has shelter values of 3 or more.
inline bool pawnSlotWritten(int slot) { return pawnTable[slot].shelterKingSide[WHITE] != 0; }

// Back to the all-zero state of a freshly started engine (tools and tests).
void clearPawnTable();
