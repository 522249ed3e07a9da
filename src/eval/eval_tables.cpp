// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/eval_tables.h"

// Fills the piece-square and pawn-mask tables by computing White's half and mirroring it for
// Black. Piece values are built from per-row and per-file profiles in tenths of a centipawn, then
// divided, negated and flipped; masks are flipped without a sign. All tables are zero until
// initEvaluationTables runs, so it must come before any evaluation or piece-square sum. Its two
// steps share no data, but the loops inside each depend on their order.
int32_t pieceSquareOpening[16][64];
int32_t pieceSquareEndgame[16][64];
Bitboard frontSpan[64][2];
Bitboard rearSpan[64][2];
Bitboard neighbourFiles[64];
Bitboard passedPawnMask[64][2];
int32_t passedRankWeight[8];

namespace {

using Profile = int[8];

// Profiles are indexed by file or by row, where row 7 is White's home rank and row 0 the promotion
// rank.
constexpr Profile NO_PROFILE = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr Profile PAWN_FILE_PROFILE = {-3, -1, 0, 1, 1, 0, -1, -3};
constexpr Profile KNIGHT_CENTRE_PROFILE = {-4, -2, 0, 1, 1, 0, -2, -4};
constexpr Profile KNIGHT_ROW_PROFILE = {1, 2, 3, 2, 1, 0, -1, -2};
constexpr Profile CENTRE_PROFILE = {-3, -1, 0, 1, 1, 0, -1, -3};
constexpr Profile ROOK_FILE_PROFILE = {-2, -1, 0, 1, 1, 0, -1, -2};
constexpr Profile KING_FILE_PROFILE = {3, 4, 2, 0, 0, 2, 4, 3};
constexpr Profile KING_ROW_PROFILE = {-7, -6, -5, -4, -3, -2, 0, 1};

// The shape of one white piece type's values, in tenths of a centipawn.
struct PieceSquareShape {
    int type;
    // Whole centipawns, unlike the weights below, hence the factor 10 when summed.
    int openingMaterial, endgameMaterial;
    // Read twice, by row and by file, and the two values are added.
    const Profile& centre;
    int centreOpeningWeight, centreEndgameWeight;
    const Profile& row;
    int rowWeight;
    const Profile& file;
    int fileWeight;
    int firstRankOpeningChange;
};

const PieceSquareShape pieceSquareShapes[] = {
    {PAWN, 77, 101, NO_PROFILE, 0, 0, NO_PROFILE, 0, PAWN_FILE_PROFILE, 54, 0},
    {KNIGHT, 325, 320, KNIGHT_CENTRE_PROFILE, 52, 52, KNIGHT_ROW_PROFILE, 52, NO_PROFILE, 0, -5},
    {BISHOP, 325, 320, CENTRE_PROFILE, 19, 31, NO_PROFILE, 0, NO_PROFILE, 0, -95},
    {ROOK, 500, 500, NO_PROFILE, 0, 0, NO_PROFILE, 0, ROOK_FILE_PROFILE, 30, 0},
    {QUEEN, 975, 990, CENTRE_PROFILE, 3, 40, NO_PROFILE, 0, NO_PROFILE, 0, -49},
    {KING, 0, 0, CENTRE_PROFILE, 0, 120, KING_ROW_PROFILE, 97, KING_FILE_PROFILE, 99, 0},
};

// By row from White's side, out of 256: row 1, one step from promotion, has full weight and the
// start row 6 has none.
constexpr int32_t PASSED_RANK_WEIGHTS[8] = {0, 256, 167, 88, 28, 10, 0, 0};

void initPieceSquareTables() {
    for (int code = 0; code < 16; ++code)
        for (int square = 0; square < 64; ++square)
            pieceSquareOpening[code][square] = pieceSquareEndgame[code][square] = 0;

    for (const PieceSquareShape& shape : pieceSquareShapes) {
        for (int square = 0; square < 64; ++square) {
            int y = rowOf(square), x = fileOf(square);
            int centre = shape.centre[y] + shape.centre[x];
            // Row and file profiles shape the opening value only. A knight on square 0 has centre
            // -4 - 4 = -8, so opening is 3250 + 52 - 416 = 2886 and endgame 3200 - 416 = 2784.
            int opening = 10 * shape.openingMaterial + shape.row[y] * shape.rowWeight +
                          shape.file[x] * shape.fileWeight + centre * shape.centreOpeningWeight;
            int endgame = 10 * shape.endgameMaterial + centre * shape.centreEndgameWeight;
            if (y == 7) opening += shape.firstRankOpeningChange;
            pieceSquareOpening[shape.type][square] = opening;
            pieceSquareEndgame[shape.type][square] = endgame;
        }
    }

    // From tenths to centipawns, truncating toward zero; black is the mirror.
    for (int type = PAWN; type <= KING; ++type) {
        for (int square = 0; square < 64; ++square) {
            pieceSquareOpening[type][square] /= 10;
            pieceSquareEndgame[type][square] /= 10;
        }
        // Runs after the division, so Black copies finished values: the knight's 288 on square 0
        // becomes -288 on square 56 under code 10.
        for (int square = 0; square < 64; ++square) {
            pieceSquareOpening[8 + type][square ^ 56] = -pieceSquareOpening[type][square];
            pieceSquareEndgame[8 + type][square ^ 56] = -pieceSquareEndgame[type][square];
        }
    }
}

Bitboard fileSquaresBetweenRows(int file, int fromRow, int toRow) {
    Bitboard set = 0;
    // Empty when toRow is below fromRow, as for the front span on row 0 or the rear span on row 7.
    for (int row = fromRow; row <= toRow; ++row) set |= squareBit(row * 8 + file);
    return set;
}

Bitboard wholeFile(int file) { return fileSquaresBetweenRows(file, 0, 7); }

// Exchanges row y with row 7 - y: one byte per row.
Bitboard mirrorRows(Bitboard b) { return __builtin_bswap64(b); }

void initPawnMasks() {
    for (int square = 0; square < 64; ++square) {
        int y = rowOf(square), x = fileOf(square);
        frontSpan[square][WHITE] = fileSquaresBetweenRows(x, 0, y - 1);
        rearSpan[square][WHITE] = fileSquaresBetweenRows(x, y + 1, 7);
        // The edge tests keep the a- and h-files from taking a neighbour off the board.
        neighbourFiles[square] = (x > 0 ? wholeFile(x - 1) : 0) | (x < 7 ? wholeFile(x + 1) : 0);
    }
    // A separate loop, because square + 1 needs a front span the first loop must already have
    // filled.
    for (int square = 0; square < 64; ++square) {
        int x = fileOf(square);
        passedPawnMask[square][WHITE] = frontSpan[square][WHITE];
        if (x > 0) passedPawnMask[square][WHITE] |= frontSpan[square - 1][WHITE];
        if (x < 7) passedPawnMask[square][WHITE] |= frontSpan[square + 1][WHITE];
    }
    for (int square = 0; square < 64; ++square) {
        // XOR 56 flips the row and keeps the file, so the index and the set mirror together.
        frontSpan[square ^ 56][BLACK] = mirrorRows(frontSpan[square][WHITE]);
        rearSpan[square ^ 56][BLACK] = mirrorRows(rearSpan[square][WHITE]);
        passedPawnMask[square ^ 56][BLACK] = mirrorRows(passedPawnMask[square][WHITE]);
    }
    for (int row = 0; row < 8; ++row) passedRankWeight[row] = PASSED_RANK_WEIGHTS[row];
}

} // namespace

void initEvaluationTables() {
    initPieceSquareTables();
    initPawnMasks();
}
