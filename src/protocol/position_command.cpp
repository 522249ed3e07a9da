// SPDX-License-Identifier: GPL-3.0-or-later
// The position command: the start position or a FEN, then a list of moves.
#include <algorithm>
#include <string>

#include "board/make_move.h"
#include "protocol/move_text.h"
#include "protocol/protocol.h"

Position currentPosition;

namespace {

constexpr std::string_view START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr size_t FEN_FIELDS = 6;
constexpr size_t FIRST_FEN_TOKEN = 2;

// The FEN fields after the word fen joined by single spaces: at most six, and
// none from a "moves" token on, so a FEN given without its counters still
// reads as itself.
std::string fenFromTokens(const TokenList& tokens) {
    std::string fen;
    size_t end = std::min(tokens.size(), FIRST_FEN_TOKEN + FEN_FIELDS);
    for (size_t i = FIRST_FEN_TOKEN; i < end && tokens[i] != "moves"; ++i) {
        if (!fen.empty()) fen += ' ';
        fen += tokens[i];
    }
    return fen;
}

} // namespace

void positionCommand(const TokenList& tokens) {
    // Any word but fen, a missing one included, means the start position.
    bool fromFen = tokens.size() > 1 && tokens[1] == "fen";
    std::string fen = fromFen ? fenFromTokens(tokens) : std::string(START_FEN);
    // A refused FEN keeps the old position, and its moves are not played on it.
    if (!readFen(currentPosition, fen)) return;
    auto first = tokens.begin() + std::min(tokens.size(), FIRST_FEN_TOKEN);
    auto movesWord = std::find(first, tokens.end(), "moves");
    if (movesWord == tokens.end()) return;
    for (auto text = movesWord + 1; text != tokens.end(); ++text) {
        // A text that names no legal move ends the list: the position stays
        // as the last good move left it.
        Move move = textToMove(currentPosition, *text);
        if (move == NO_MOVE) return;
        UndoInfo undo;
        makeMove(currentPosition, move, undo);
        if (currentPosition.halfmoveClock == 0) currentPosition.historyCount = 0;
    }
}
