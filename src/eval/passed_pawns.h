// SPDX-License-Identifier: GPL-3.0-or-later
// The part of passed-pawn scoring that depends on more than the pawns: the
// kings' distances, whether the pawn can advance, and pawn races.
#pragma once

#include "board/position.h"
#include "eval/pawns.h"

// Endgame value, in 1/32 centipawn and from the colour's own side, of its
// pawns on the files where it has a passed pawn. phaseWeight is the
// non-pawn material of each colour.
int32_t passedPawnsEndgame(const Position& pos, const PawnEntry& entry, int colour,
                           const int32_t phaseWeight[2]);
