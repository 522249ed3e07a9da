// SPDX-License-Identifier: GPL-3.0-or-later
// Move-path counting, the yardstick of move generation and make/unmake.
#pragma once

#include <cstdint>

#include "board/position.h"

// Number of legal move sequences of the given length from the position,
// which is restored before returning.
uint64_t perft(Position& pos, int depth);
