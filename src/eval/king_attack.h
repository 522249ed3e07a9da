// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling of the attack on a king zone by the number of attackers.
#pragma once

#include <cstdint>

#include "eval/eval_weights.h"

// Opening bonus, in 1/32 centipawn, for `units` attack units of total `weight`.
// Only a side with many promoted pieces gets past 15 units; the scale has long
// been flat by then, so they use its last entry.
constexpr int32_t kingAttackBonus(int units, int32_t weight) {
    // Weights are never negative: unsigned, the division is a plain shift.
    const uint32_t scale = kingAttackScale[units < 15 ? units : 15];
    return static_cast<int32_t>(static_cast<uint32_t>(weight) * scale / KING_ATTACK_FULL_SCALE);
}
