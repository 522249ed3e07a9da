// Whether a position the engine keeps is sound: shared by the fuzzer, which
// checks the engine's position after every command, and the unit tests.
#pragma once

#include <string>

#include "board/position.h"

// Empty when everything kept incrementally equals what the board gives and the
// position is one a game can reach: one king each, no pawn on the first or
// last rank, the side that just moved not in check, castling rights only with
// king and rook at home, an en-passant square only behind a pawn just pushed.
// Otherwise what is wrong.
std::string positionFault(const Position& pos);

// The game state and the key history since the last irreversible move agree.
bool samePosition(const Position& a, const Position& b);
