// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a position from FEN text. Text that cannot describe a real position
// is refused; details that would mislead the move generator (a castling right
// without its king and rook, an en-passant square no double push can have
// left) are dropped; the rest is taken as it stands.
#include <array>
#include <bit>

#include "board/attacks.h"
#include "board/zobrist.h"
// The one include against the layers: the piece-square sums read the
// evaluation tables, a leaf of the evaluation (see there).
#include "eval/eval_tables.h"

namespace {

// Every clock from 100 up means the same (the fifty-move rule applies and the
// history is not searched), so larger values are held at 100.
constexpr int HALFMOVE_CLOCK_LIMIT = 100;

constexpr int MAX_FIELDS = 6;

// Splits at spaces; runs of spaces count as one separator, leading and
// trailing spaces are ignored, and fields after the sixth are not looked at.
int splitFields(std::string_view text, std::array<std::string_view, MAX_FIELDS>& fields) {
    int count = 0;
    size_t at = 0;
    while (count < MAX_FIELDS) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string_view::npos) break;
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        fields[count++] = text.substr(at, end - at);
        at = end;
    }
    return count;
}

int pieceTypeOfLetter(char lower) {
    switch (lower) {
    case 'p': return PAWN;
    case 'n': return KNIGHT;
    case 'b': return BISHOP;
    case 'r': return ROOK;
    case 'q': return QUEEN;
    case 'k': return KING;
    default: return 0;
    }
}

// Places the pieces; false unless there are exactly eight rows of exactly
// eight files.
bool readPlacement(Position& pos, std::string_view placement) {
    int row = 0, file = 0;
    for (char c : placement) {
        if (c == '/') {
            if (file != 8 || row == 7) return false;
            ++row;
            file = 0;
        } else if (c >= '0' && c <= '9') {
            file += c - '0';
            if (file > 8) return false;
        } else {
            const bool black = c >= 'a' && c <= 'z';
            const int type = pieceTypeOfLetter(black ? c : static_cast<char>(c - 'A' + 'a'));
            if (type == 0 || file == 8) return false;
            const int colour = black ? BLACK : WHITE;
            const int square = row * 8 + file;
            pos.pieces[type] |= squareBit(square);
            pos.colours[colour] |= squareBit(square);
            pos.board[square] = makePiece(colour, type);
            if (type == KING) pos.kingSquare[colour] = square;
            ++file;
        }
    }
    return row == 7 && file == 8;
}

bool hasPiece(const Position& pos, int square, int colour, int type) {
    return pos.board[square] == makePiece(colour, type);
}

// The rights of the text, less each one whose king or rook is not at home.
// Other characters are skipped, and a repeated letter counts once.
int readCastlingRights(const Position& pos, std::string_view field) {
    int rights = 0;
    for (char c : field) {
        if (c == 'K') rights |= WHITE_KING_SIDE;
        if (c == 'Q') rights |= WHITE_QUEEN_SIDE;
        if (c == 'k') rights |= BLACK_KING_SIDE;
        if (c == 'q') rights |= BLACK_QUEEN_SIDE;
    }
    if (!hasPiece(pos, 60, WHITE, KING)) rights &= ~castlingRightsOf(WHITE);
    if (!hasPiece(pos, 63, WHITE, ROOK)) rights &= ~WHITE_KING_SIDE;
    if (!hasPiece(pos, 56, WHITE, ROOK)) rights &= ~WHITE_QUEEN_SIDE;
    if (!hasPiece(pos, 4, BLACK, KING)) rights &= ~castlingRightsOf(BLACK);
    if (!hasPiece(pos, 7, BLACK, ROOK)) rights &= ~BLACK_KING_SIDE;
    if (!hasPiece(pos, 0, BLACK, ROOK)) rights &= ~BLACK_QUEEN_SIDE;
    return rights;
}

// The square a double push just passed over, or NO_SQUARE when the field
// names none that the last move can have left behind.
int readEpSquare(const Position& pos, std::string_view field) {
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] < '1' || field[1] > '8')
        return NO_SQUARE;
    const int square = (8 - (field[1] - '0')) * 8 + (field[0] - 'a');
    const int mover = pos.sideToMove ^ 1;
    // The pushed pawn stands in front of the square, seen from the mover;
    // the square and the pawn's start square behind it are empty.
    const int passedRow = mover == WHITE ? 5 : 2;
    const int forward = mover == WHITE ? -8 : 8;
    if (rowOf(square) != passedRow || !hasPiece(pos, square + forward, mover, PAWN) ||
        pos.board[square] != 0 || pos.board[square - forward] != 0)
        return NO_SQUARE;
    return square;
}

int readHalfmoveClock(std::string_view field) {
    int clock = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        clock = clock * 10 + (c - '0');
        if (clock >= HALFMOVE_CLOCK_LIMIT) return HALFMOVE_CLOCK_LIMIT;
    }
    return clock;
}

// One king of each colour, no pawn on a first or eighth rank, and no more men
// than a side starts with: beyond that the evaluation could leave the range
// of the search's scores.
bool hasPossiblePieces(const Position& pos) {
    const Bitboard kings = pos.pieces[KING];
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        const Bitboard own = pos.colours[colour];
        if (std::popcount(kings & own) != 1 || std::popcount(own) > 16 ||
            std::popcount(pos.pieces[PAWN] & own) > 8)
            return false;
    }
    return (pos.pieces[PAWN] & (rankMask[0] | rankMask[7])) == 0;
}

void computeKeysAndScores(Position& pos) {
    for (int square = 0; square < 64; ++square) {
        const int code = pos.board[square];
        if (code == 0) continue;
        const uint64_t pieceKey = pieceKeysByCode[code][square];
        pos.key ^= pieceKey;
        if (pieceType(code) == PAWN) pos.pawnKey ^= pieceKey;
        pos.openingScore += pieceSquareOpening[code][square];
        pos.endgameScore += pieceSquareEndgame[code][square];
    }
    pos.key ^= castlingKeys[pos.castlingRights];
    if (pos.epSquare != NO_SQUARE) pos.key ^= epKeys[pos.epSquare];
    if (pos.sideToMove == BLACK) pos.key ^= sideKey;
}

} // namespace

bool readFen(Position& pos, std::string_view text) {
    std::array<std::string_view, MAX_FIELDS> fields;
    const int fieldCount = splitFields(text, fields);
    if (fieldCount < 4) return false;

    Position next{};
    if (!readPlacement(next, fields[0]) || !hasPossiblePieces(next)) return false;
    next.sideToMove = fields[1][0] == 'w' ? WHITE : BLACK;
    const int mover = next.sideToMove ^ 1;
    if (isSquareAttacked(next, next.kingSquare[mover], next.sideToMove, occupancy(next)))
        return false;

    next.castlingRights = readCastlingRights(next, fields[2]);
    next.epSquare = readEpSquare(next, fields[3]);
    next.halfmoveClock = fieldCount > 4 ? readHalfmoveClock(fields[4]) : 0;
    next.historyCount = 0;
    computeKeysAndScores(next);
    pos = next;
    return true;
}
