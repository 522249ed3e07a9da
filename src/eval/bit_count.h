// SPDX-License-Identifier: GPL-3.0-or-later
// The bit count of the evaluation's hot paths, chosen for the processor.
#pragma once

#include "board/position.h"

// The portable build cannot assume the processor's bit-count instruction, yet
// nearly every x86-64 processor has it: the evaluation is built twice, with
// and without it, and the processor decides at start-up which one runs.
// Elsewhere the build knows the answer: countBits counts in hardware where
// every processor of the target can (64-bit ARM among them), in software else.
#if defined(__x86_64__) && !defined(__POPCNT__) && (defined(__GNUC__) || defined(__clang__))
#define KORVANE_COUNT_CHOICE 1
#define HARDWARE_COUNT_TARGET __attribute__((target("popcnt")))
#else
#define KORVANE_COUNT_CHOICE 0
#define HARDWARE_COUNT_TARGET
#endif

template <bool Hardware> [[gnu::always_inline]] inline int countMembers(Bitboard b) {
    if constexpr (Hardware)
        return __builtin_popcountll(b);
    else
        return countBits(b);
}
