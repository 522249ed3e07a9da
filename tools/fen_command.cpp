// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools fen "<FEN>" [move...]: the FEN of the position after playing
// the moves in order, each a legal move of the position it is played in.
#include <cstdio>
#include <string>
#include <string_view>

#include "board/make_move.h"
#include "commands.h"
#include "protocol/move_text.h"

namespace {

// Indexed by the piece code in pos.board: 0 is an empty square, 1 to 6 are White's pieces and 9 to
// 14 Black's, so a black piece is the white code plus 8 (P is 1, p is 9). The dots at 7 and 8 only
// keep that spacing.
constexpr std::string_view PIECE_LETTERS = ".PNBRQK..pnbrqk";

// The sixth field of a FEN, the move number, when it is a positive number; 1 otherwise.
int fullmoveNumber(std::string_view fen) {
    size_t field = 0;
    for (int spaces = 0; spaces < 5; ++spaces) {
        // Each pass jumps past the next run of spaces, so five passes land on the sixth field.
        // When no space is left, find gives npos, the outer search gives npos too, and the result
        // is 1.
        field = fen.find_first_not_of(' ', fen.find(' ', field));
        if (field == std::string_view::npos) return 1;
    }
    int number = 0;
    // The bound ends the loop at six digits, so a long number cannot overflow int: 1234567 is read
    // as 123456.
    for (size_t i = field; i < fen.size() && fen[i] >= '0' && fen[i] <= '9' && number < 100000; ++i)
        number = number * 10 + (fen[i] - '0');
    return number > 0 ? number : 1;
}

std::string placementText(const Position& pos) {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int code = pos.board[row * 8 + file];
            if (code == 0) {
                ++empty;
                continue;
            }
            // A run of empty squares is written only when a piece or the row's end stops it: a
            // lone white king at file 4 gives 4K3.
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            text += PIECE_LETTERS[code];
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (row < 7) text += '/';
    }
    return text;
}

std::string castlingText(int rights) {
    std::string text;
    if (rights & WHITE_KING_SIDE) text += 'K';
    if (rights & WHITE_QUEEN_SIDE) text += 'Q';
    if (rights & BLACK_KING_SIDE) text += 'k';
    if (rights & BLACK_QUEEN_SIDE) text += 'q';
    return text.empty() ? "-" : text;
}

} // namespace

int fenCommand(int argc, char** argv) {
    if (argc < 1) return usageError("fen needs a FEN and optionally moves");
    Position pos{};
    if (!loadFenArgument(argv[0], pos)) return USAGE_ERROR;
    int fullmove = fullmoveNumber(argv[0]);
    for (int i = 1; i < argc; ++i) {
        Move move = NO_MOVE;
        if (!loadMoveArgument(argv[i], pos, move)) return USAGE_ERROR;
        // Must come before makeMove, while sideToMove still names the player of this move. The
        // number grows only after Black's move: from 1 with White to move, two moves give 2.
        if (pos.sideToMove == BLACK) ++fullmove;
        UndoInfo undo;
        makeMove(pos, move, undo);
    }
    std::printf("%s %c %s %s %d %d\n", placementText(pos).c_str(),
                pos.sideToMove == WHITE ? 'w' : 'b', castlingText(pos.castlingRights).c_str(),
                pos.epSquare == NO_SQUARE ? "-" : squareToText(pos.epSquare).c_str(),
                pos.halfmoveClock, fullmove);
    return 0;
}
