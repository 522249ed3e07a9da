// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the attack tables once at start-up: the plain look-up tables, the
// sliding-attack blocks behind the multipliers, and the between-squares table.
#include "board/attacks.h"

// Fills the look-up tables that the attack queries read. Single steps give the pawn, knight and
// king sets. For sliders, each square gets a mask of squares that can block, and every subset of
// it has its rays walked once and stored in that square's block of a shared table. The line and
// between-squares tables are then read out of the finished slider tables, so they must be built
// last.
Bitboard rankMask[8];
Bitboard fileMask[8];
Bitboard pawnAttacks[2][64];
Bitboard pawnPushes[2][64];
Bitboard knightAttacks[64];
Bitboard kingAttacks[64];
Bitboard between[64][64];

Bitboard rookMask[64];
Bitboard bishopMask[64];
// Where each square's block begins in the shared table; blocks differ in length and lie end to
// end.
int rookOffset[64];
int bishopOffset[64];
Bitboard diagonalLineSet[64];
Bitboard straightLineSet[64];
Bitboard rookTable[102400];
Bitboard bishopTable[5248];

namespace {

struct Step {
    int file, row;
};

constexpr Step ROOK_DIRECTIONS[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
constexpr Step BISHOP_DIRECTIONS[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr Step KNIGHT_STEPS[8] = {{-1, -2}, {-1, 2}, {1, -2}, {1, 2},
                                  {-2, -1}, {-2, 1}, {2, -1}, {2, 1}};
constexpr Step KING_STEPS[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

constexpr bool onBoard(int file, int row) { return file >= 0 && file < 8 && row >= 0 && row < 8; }

// The square one step away, as a set; empty when the step leaves the board.
Bitboard stepTarget(int square, Step step) {
    int file = fileOf(square) + step.file, row = rowOf(square) + step.row;
    // File and row are tested before they are joined: one file left of square 8 would otherwise
    // come out as square 7, on the far side of the board.
    return onBoard(file, row) ? squareBit(row * 8 + file) : 0;
}

// Squares a slider passes on an empty board, without its own square and
// without the last square of each ray, which can never block anything.
Bitboard relevantMask(int square, const Step (&directions)[4]) {
    Bitboard mask = 0;
    for (Step d : directions) {
        int file = fileOf(square) + d.file, row = rowOf(square) + d.row;
        // A coordinate is held to 1 to 6 only if the ray changes it. A rook on square 0 thus keeps
        // its own edge file and row, six squares on each, so its mask has 12 squares.
        while ((d.file == 0 || (file >= 1 && file <= 6)) &&
               (d.row == 0 || (row >= 1 && row <= 6))) {
            mask |= squareBit(row * 8 + file);
            file += d.file;
            row += d.row;
        }
    }
    return mask;
}

// Walks the rays, each up to and including its first occupied square.
Bitboard slidingAttacks(int square, Bitboard occupied, const Step (&directions)[4]) {
    Bitboard attacks = 0;
    for (Step d : directions) {
        int file = fileOf(square) + d.file, row = rowOf(square) + d.row;
        while (onBoard(file, row)) {
            Bitboard bit = squareBit(row * 8 + file);
            attacks |= bit;
            // The blocker is already in the set, whatever its colour, so callers must drop their
            // own men themselves.
            if (occupied & bit) break;
            file += d.file;
            row += d.row;
        }
    }
    return attacks;
}

void buildSlider(const Step (&directions)[4], Bitboard* masks, const uint64_t* magics,
                 const int* shifts, int* offsets, Bitboard* table) {
    int next = 0;
    for (int square = 0; square < 64; ++square) {
        offsets[square] = next;
        Bitboard mask = relevantMask(square, directions);
        masks[square] = mask;
        // The shift must leave one index bit for each mask square, or some subsets would not be
        // filled in. Twelve mask squares need a shift of 52 and give 4096 entries.
        int count = 1 << (64 - shifts[square]);
        for (int j = 0; j < count; ++j) {
            // The subset holding the k-th lowest mask square when bit k of j is set.
            Bitboard subset = 0, rest = mask;
            for (int k = 0; rest; ++k) {
                int member = popLowestSquare(rest);
                if ((j >> k) & 1) subset |= squareBit(member);
            }
            // This index must stay the same as the one in rookAttacks and bishopAttacks. The
            // product wraps at 64 bits and the shift keeps its top bits. Two subsets may share an
            // entry only if their attacks are equal, since the later write replaces the earlier.
            table[next + ((subset * magics[square]) >> shifts[square])] =
                slidingAttacks(square, subset, directions);
        }
        next += count;
    }
}

} // namespace

void initAttackTables() {
    for (int i = 0; i < 8; ++i) {
        rankMask[i] = Bitboard{0xFF} << (8 * i);
        fileMask[i] = Bitboard{0x0101010101010101} << i;
    }
    for (int square = 0; square < 64; ++square) {
        // White moves towards lower rows: a white pawn on 52 attacks 43 and 45.
        pawnAttacks[WHITE][square] = stepTarget(square, {-1, -1}) | stepTarget(square, {1, -1});
        pawnAttacks[BLACK][square] = stepTarget(square, {-1, 1}) | stepTarget(square, {1, 1});
        pawnPushes[WHITE][square] = stepTarget(square, {0, -1});
        pawnPushes[BLACK][square] = stepTarget(square, {0, 1});
        knightAttacks[square] = kingAttacks[square] = 0;
        for (Step step : KNIGHT_STEPS) knightAttacks[square] |= stepTarget(square, step);
        for (Step step : KING_STEPS) kingAttacks[square] |= stepTarget(square, step);
    }

    buildSlider(ROOK_DIRECTIONS, rookMask, rookMagic, rookShift, rookOffset, rookTable);
    buildSlider(BISHOP_DIRECTIONS, bishopMask, bishopMagic, bishopShift, bishopOffset, bishopTable);

    for (int square = 0; square < 64; ++square) {
        diagonalLineSet[square] = bishopAttacks(square, 0);
        straightLineSet[square] = rookAttacks(square, 0);
    }

    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            Bitboard both = squareBit(i) | squareBit(j);
            int rowDistance = rowOf(i) - rowOf(j), fileDistance = fileOf(i) - fileOf(j);
            // With both squares occupied, each ray stops at the other square, and the sets share
            // only what lies between. For 0 and 3, one ray gives 1, 2, 3 and the other 2, 1, 0,
            // leaving 1 and 2.
            if (rowDistance == 0 || fileDistance == 0)
                between[i][j] = rookAttacks(i, both) & rookAttacks(j, both);
            else if (rowDistance == fileDistance || rowDistance == -fileDistance)
                between[i][j] = bishopAttacks(i, both) & bishopAttacks(j, both);
            else
                between[i][j] = 0;
        }
    }
}
