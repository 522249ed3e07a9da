// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/position_check.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "eval/eval_tables.h"

namespace {

// Tests a position by working out from its 64 squares what else it should hold and comparing the
// two. positionFault returns at the first mismatch: it rebuilds the piece and colour sets itself,
// checks the rules of the game and leaves the keys and piece-square sums to deriveFields. The
// order matters, since the castling rights and the en-passant square are tested before
// deriveFields uses them as table indexes. samePosition compares two positions directly and
// derives nothing.
struct CastlingHome {
    int right, colour, king, rook;
};
// Squares count from a8 = 0 along the rows to h1 = 63, so 60 is e1 and 4 is e8.
constexpr CastlingHome CASTLING_HOMES[] = {{WHITE_KING_SIDE, WHITE, 60, 63},
                                           {WHITE_QUEEN_SIDE, WHITE, 60, 56},
                                           {BLACK_KING_SIDE, BLACK, 4, 7},
                                           {BLACK_QUEEN_SIDE, BLACK, 4, 0}};

} // namespace

DerivedFields deriveFields(const Position& pos) {
    DerivedFields fields;
    for (int square = 0; square < 64; ++square) {
        const int code = pos.board[square];
        if (!code) continue;
        const uint64_t key = pieceKeys[pieceColour(code)][pieceType(code)][square];
        fields.key ^= key;
        if (pieceType(code) == PAWN) fields.pawnKey ^= key;
        fields.openingScore += pieceSquareOpening[code][square];
        fields.endgameScore += pieceSquareEndgame[code][square];
    }
    fields.key ^= castlingKeys[pos.castlingRights];
    if (pos.epSquare != NO_SQUARE) fields.key ^= epKeys[pos.epSquare];
    if (pos.sideToMove == BLACK) fields.key ^= sideKey;
    return fields;
}

std::string positionFault(const Position& pos) {
    Bitboard pieces[8] = {}, colours[2] = {};
    for (int square = 0; square < 64; ++square) {
        const int code = pos.board[square];
        if (code == 0) continue;
        if (pieceType(code) < PAWN || pieceType(code) > KING || pieceColour(code) > 1)
            return "a bad piece code on square " + std::to_string(square);
        pieces[pieceType(code)] |= squareBit(square);
        colours[pieceColour(code)] |= squareBit(square);
    }
    // All eight entries: those that no piece type uses stay zero here and must be zero in the
    // position too.
    for (int type = 0; type < 8; ++type)
        if (pos.pieces[type] != pieces[type]) return "piece sets differ from the board";
    if (pos.colours[WHITE] != colours[WHITE] || pos.colours[BLACK] != colours[BLACK])
        return "colour sets differ from the board";
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        if (std::popcount(pieces[KING] & colours[colour]) != 1) return "not one king per side";
        if (pos.board[pos.kingSquare[colour]] != makePiece(colour, KING))
            return "a king square without its king";
    }
    if (pieces[PAWN] & (rankMask[0] | rankMask[7])) return "a pawn on the first or last rank";
    if (pos.sideToMove != WHITE && pos.sideToMove != BLACK) return "no side to move";
    // The side that just moved; its king may not be left where the side to move could take it.
    const int mover = pos.sideToMove ^ 1;
    if (isSquareAttacked(pos, pos.kingSquare[mover], pos.sideToMove, occupancy(pos)))
        return "the side that just moved is in check";
    if (pos.castlingRights < 0 || pos.castlingRights > 15) return "castling rights out of range";
    for (const CastlingHome& home : CASTLING_HOMES) {
        if ((pos.castlingRights & home.right) &&
            (pos.board[home.king] != makePiece(home.colour, KING) ||
             pos.board[home.rook] != makePiece(home.colour, ROOK)))
            return "a castling right without its king and rook";
    }
    if (pos.epSquare != NO_SQUARE) {
        if (pos.epSquare < 0 || pos.epSquare > 63) return "en-passant square out of range";
        const int forward = mover == WHITE ? -8 : 8;
        // After e2e4 the square is e3, 44 in row 5, and 44 - 8 gives e4, where the pawn must
        // stand. The row is tested first, which also keeps the sum on the board.
        if (rowOf(pos.epSquare) != (mover == WHITE ? 5 : 2) ||
            pos.board[pos.epSquare + forward] != makePiece(mover, PAWN) ||
            pos.board[pos.epSquare] != 0)
            return "an en-passant square behind no pushed pawn";
    }
    const DerivedFields derived = deriveFields(pos);
    if (pos.key != derived.key) return "the key differs from the board's";
    if (pos.pawnKey != derived.pawnKey) return "the pawn key differs from the board's";
    if (pos.openingScore != derived.openingScore || pos.endgameScore != derived.endgameScore)
        return "the piece-square sums differ from the board's";
    if (pos.halfmoveClock < 0) return "a negative halfmove clock";
    // A count equal to the size is refused too, so an entry is still free for the next key.
    if (pos.historyCount < 0 || pos.historyCount >= KEY_HISTORY_SIZE)
        return "key history count out of range";
    return "";
}

bool samePosition(const Position& a, const Position& b) {
    // Covers the bytes up to and including historyCount, so a new field is compared only if it is
    // declared before that one. The counts are known to be equal before the entries in use are
    // compared, and leftovers beyond them do not matter.
    constexpr size_t FIELDS_SIZE = offsetof(Position, historyCount) + sizeof(a.historyCount);
    return std::memcmp(&a, &b, FIELDS_SIZE) == 0 &&
           std::equal(a.keyHistory, a.keyHistory + a.historyCount, b.keyHistory);
}
