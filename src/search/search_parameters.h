// SPDX-License-Identifier: GPL-3.0-or-later
// The search's margins, reductions, extensions and depth limits, for tuning in
// one place. Depths are in eighths of a ply (ONE_PLY), margins in centipawns.
#pragma once

#include "search/search.h"

// Zero-window search.
// The null move: tried from this depth on, answered this much shallower.
constexpr int NULL_MOVE_MIN_DEPTH = 2 * ONE_PLY;
constexpr int NULL_MOVE_REDUCTION = 4 * ONE_PLY;
// Up to this depth a node whose evaluation lies this far below beta first
// asks the quiescence search.
constexpr int RAZOR_MAX_DEPTH = 3 * ONE_PLY;
constexpr int RAZOR_MARGIN = 300;
// Up to this depth quiet moves that cannot lift the evaluation to beta are
// pruned.
constexpr int FUTILITY_MAX_DEPTH = 3 * ONE_PLY;
// How far a quiet move may lift the static evaluation, by remaining depth.
constexpr int futilityMargin(int depth) {
    if (depth < 2 * ONE_PLY) return 250;
    if (depth < 3 * ONE_PLY) return 325;
    return 475;
}
// Below this depth the quiet stage has no pawn moves and no castling.
constexpr int FULL_QUIETS_MIN_DEPTH = 2 * ONE_PLY;
// A move that gives check keeps half a ply of the ply it costs.
constexpr int CHECK_EXTENSION = ONE_PLY / 2;
// Late quiet moves: from this depth and after this many moves, one ply
// shallower, and from the later count on one and a half plies.
constexpr int LATE_MOVE_MIN_DEPTH = 3 * ONE_PLY;
constexpr int LATE_MOVE_FIRST = 3;
constexpr int LATE_MOVE_REDUCTION = ONE_PLY;
constexpr int LATER_MOVE_FIRST = 15;
constexpr int LATER_MOVE_REDUCTION = 3 * ONE_PLY / 2;

// Principal-variation search: it extends checks by the full ply and reduces
// late quiet moves later and less.
// Internal iterative deepening without a table move, from this depth on, at
// the smaller of this much shallower and half the depth (at least a ply).
constexpr int IID_MIN_DEPTH = 3 * ONE_PLY;
constexpr int IID_REDUCTION = 2 * ONE_PLY;
constexpr int PV_LATE_MOVE_MIN_DEPTH = 3 * ONE_PLY;
constexpr int PV_LATE_MOVE_FIRST = 14;
constexpr int PV_LATE_MOVE_REDUCTION = ONE_PLY;

// Quiescence search: a capture costs a ply, a check one unit.
constexpr int CHECK_DEPTH_COST = 1;
// At null-window nodes a capture whose gain, with this margin, cannot reach
// alpha is not searched.
constexpr int QUIESCENCE_FUTILITY_MARGIN = 50;
// What a capture may add to the static evaluation, by the type of the piece
// on its target square (empty for en passant and non-capturing promotions).
constexpr int CAPTURE_MARGIN[8] = {900, 175, 325, 325, 500, 900, 0, 0};
// Quiet checks down to this depth, and further down to the second while the
// enemy king is in danger.
constexpr int QUIET_CHECKS_MIN_DEPTH = -2;
constexpr int QUIET_CHECKS_KING_DANGER_MIN_DEPTH = -ONE_PLY;

// Search of positions in check: a forced reply costs one unit, any other
// evasion a ply.
constexpr int SINGLE_REPLY_DEPTH_COST = 1;
