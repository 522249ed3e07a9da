// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/move_text.h"

#include <algorithm>
#include <cctype>

#include "board/movegen.h"

namespace {

// Indexed by piece type.
constexpr std::string_view PIECE_LETTERS = " pnbrqk";

bool isFileCharacter(char c) { return c >= 'a' && c <= 'h'; }
bool isRankCharacter(char c) { return c >= '1' && c <= '8'; }

// Any letter but b, r or q names a knight.
int promotionTypeOfLetter(char letter) {
    // The cast matters because tolower is undefined for a negative char, which a non-ASCII byte in
    // the text could be.
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'b': return BISHOP;
    case 'r': return ROOK;
    case 'q': return QUEEN;
    default: return KNIGHT;
    }
}

} // namespace

// Rows count down from rank 8, so square 0 is a8 and square 63 is h1.
std::string squareToText(int square) {
    return {static_cast<char>('a' + fileOf(square)), static_cast<char>('8' - rowOf(square))};
}

std::string moveToText(Move move) {
    std::string text = squareToText(moveFrom(move)) + squareToText(moveTo(move));
    if (moveKind(move) == MOVE_PROMOTION) text += PIECE_LETTERS[promotionType(move)];
    return text;
}

// The inverse of squareToText: e2 gives 8 * (8 - 2) + 4 = 52.
int textToSquare(char file, char rank) { return 8 * (8 - (rank - '0')) + (file - 'a'); }

Move textToMove(Position& pos, std::string_view text) {
    // The length test comes first so that the four reads stay inside the text, and textToSquare
    // relies on these range checks.
    if (text.size() < 4 || !isFileCharacter(text[0]) || !isRankCharacter(text[1]) ||
        !isFileCharacter(text[2]) || !isRankCharacter(text[3]))
        return NO_MOVE;
    int from = textToSquare(text[0], text[1]);
    int to = textToSquare(text[2], text[3]);
    Move moves[MAX_MOVES];
    int count = generateLegalMoves(pos, moves);
    Move* end = moves + count;
    // The whole move is compared, promotion piece included, so e2e4q finds nothing where e2e4 is
    // an ordinary pawn move.
    if (text.size() == 5) {
        Move promotion = makePromotionMove(from, to, promotionBits(promotionTypeOfLetter(text[4])));
        return std::find(moves, end, promotion) != end ? promotion : NO_MOVE;
    }
    // For a bare e7e8 that promotes, the generator's order decides the piece.
    Move* match =
        std::find_if(moves, end, [&](Move m) { return moveFrom(m) == from && moveTo(m) == to; });
    return match != end ? *match : NO_MOVE;
}
