// SPDX-License-Identifier: GPL-3.0-or-later
// Static evaluation, tapered between opening and endgame.
#pragma once

#include "board/position.h"

struct EvalInfo {
    int32_t phaseWeight[2];
    uint8_t kingDanger[2];
};

// Score in centipawns for the side to move; also fills info.
int evaluate(const Position& pos, EvalInfo& info);

// Picks the fastest bit count this processor offers; until then the
// evaluation uses the portable one. Called after the tables at start-up.
void chooseEvaluationBitCount();
