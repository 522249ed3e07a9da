// SPDX-License-Identifier: GPL-3.0-or-later
// Squares and moves as text: coordinate notation and algebraic notation.
#pragma once

#include <string>
#include <string_view>

#include "board/position.h"

std::string squareToText(int square);
// Coordinate text, such as e2e4 or e7e8q.
std::string moveToText(Move move);
// Algebraic notation of a legal move in the position it is about to be played
// in; the position is restored before returning.
std::string moveToSan(Position& pos, Move move);
// The square of a file letter and a rank digit; the characters are not checked.
int textToSquare(char file, char rank);
// The legal move that a coordinate text names in the position, or NO_MOVE.
// Five characters name a promotion (n, b, r or q in either case, any other
// letter a knight); otherwise the first legal move with the text's two squares
// is taken and characters after the fourth are not read.
Move textToMove(Position& pos, std::string_view text);
