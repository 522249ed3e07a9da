// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a position the engine keeps is sound: shared by the fuzzer, which
// checks the engine's position after every command, and the unit tests.
#pragma once

#include <cstdint>
#include <string>

#include "board/position.h"

// The fields a position keeps incrementally, computed from its board alone.
struct DerivedFields {
    uint64_t key = 0, pawnKey = 0;
    int openingScore = 0, endgameScore = 0;
};
DerivedFields deriveFields(const Position& pos);

// Empty when everything kept incrementally equals what the board gives and the
// position is one a game can reach: one king each, no pawn on the first or
// last rank, the side that just moved not in check, castling rights only with
// king and rook at home, an en-passant square only behind a pawn just pushed.
// Otherwise what is wrong.
std::string positionFault(const Position& pos);

// Every field up to the history count, and the history entries in use, are equal.
bool samePosition(const Position& a, const Position& b);
