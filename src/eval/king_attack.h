// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling of the attack on a king zone by the number of attackers.
#pragma once

#include <array>
#include <cstdint>

#include "eval/eval_weights.h"

// The scale by attack units, read without a bound test: only a side with many
// promoted pieces gets past 15 units, where the scale has long been flat, so
// the last entry repeats up to the most a side can reach (15 pieces besides
// its king, a queen counting two, and the pawns' one unit only when fewer).
inline constexpr auto KING_ATTACK_SCALE_BY_UNITS = [] {
    std::array<uint32_t, 32> scale{};
    for (int units = 0; units < 32; ++units)
        scale[units] = static_cast<uint32_t>(kingAttackScale[units < 15 ? units : 15]);
    return scale;
}();

// Opening bonus, in 1/32 centipawn, for `units` attack units of total `weight`.
constexpr int32_t kingAttackBonus(int units, int32_t weight) {
    // Weights are never negative: unsigned, the division is a plain shift.
    return static_cast<int32_t>(static_cast<uint32_t>(weight) * KING_ATTACK_SCALE_BY_UNITS[units] /
                                KING_ATTACK_FULL_SCALE);
}
