#include "protocol/move_text.h"

std::string squareToText(int square) {
    return {static_cast<char>('a' + fileOf(square)), static_cast<char>('8' - rowOf(square))};
}

std::string moveToText(Move move) {
    std::string text = squareToText(moveFrom(move)) + squareToText(moveTo(move));
    if (moveKind(move) == MOVE_PROMOTION) text += "nbrq"[(move >> 12) & 3];
    return text;
}

int textToSquare(char file, char rank) { return 8 * (8 - (rank - '0')) + (file - 'a'); }
