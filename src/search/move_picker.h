// SPDX-License-Identifier: GPL-3.0-or-later
// The staged move picker of the main search: the hash move, the captures that
// do not lose material, the two killers, the quiet moves by history, then the
// losing captures; or, in check, the evasions alone.
#pragma once

#include <type_traits>

#include "board/movegen.h"
#include "board/position.h"

enum PickerStage {
    STAGE_HASH,
    STAGE_GEN_CAPTURES,
    STAGE_CAPTURES,
    STAGE_KILLER1,
    STAGE_KILLER2,
    STAGE_GEN_QUIETS,
    STAGE_QUIETS,
    STAGE_BAD_CAPTURES,
    STAGE_EVASIONS,
};

struct MovePicker {
    // One more than the generators can write: the list ends in a 0 entry.
    Move moves[MAX_MOVES + 1];
    int16_t scores[MAX_MOVES + 1];
    int count;
    // How many entries from next on have a positive score (see selectRanked).
    int ranked;
    // In the quiet stage, where deferred holds the places of the positive
    // scores in list order: the ones from next on (see selectRankedQuiet).
    int rankedNext, rankedEnd;
    // Losing captures put off to the last stage; never more than the captures.
    // In the quiet stage the places of the positive quiet scores follow them:
    // captures and quiet moves together never outnumber MAX_MOVES.
    Move deferred[MAX_MOVES];
    // In the quiet stage, beside each place that deferred lists (same index),
    // the move now in that place, with its score in the upper half: one load,
    // compare and store serve both (see selectRankedQuiet).
    uint32_t rankedQuiets[MAX_MOVES];
    int deferredCount;
    bool fullQuiet;
    int next;
    const Position* position;
    int stage;
    Move hashMove, killer1, killer2;
    // In the quiet stage, the quiet move to be returned next, already chosen
    // (0 when there is none, and in every other stage): see upcomingMove.
    Move upcoming;
};
// A search abandoned by the input poll leaves its pickers without unwinding.
static_assert(std::is_trivially_destructible_v<MovePicker>);

// For a node not in check; fullQuiet chooses all quiet moves over piece moves.
void initMovePicker(MovePicker& picker, const Position& pos, Move hashMove, Move killer1,
                    Move killer2, bool fullQuiet);
// For a node in check: all evasions, ordered by what they capture.
void initEvasionPicker(MovePicker& picker, const Position& pos);
// The move the next nextMove will return where it is already known, else 0:
// the search fetches its child's table entry while the current move's subtree
// is searched. Quiet moves, most of the moves searched, are chosen a step ahead
// for this; choosing them early changes nothing, since their scores are fixed
// once generated.
inline Move upcomingMove(const MovePicker& picker) { return picker.upcoming; }

// Takes the best-scored entry from next on (the earliest of equal scores) and
// advances next; at the end of the list it returns the 0 entry at count.
Move selectBest(Move* moves, int16_t* scores, int count, int& next);

// selectBest for scores that are never negative, where ranked counts the
// positive ones from next on. Once none is left the rest are all equal, and
// selectBest would hand them out in list order: so do that without the scan.
inline Move selectRanked(Move* moves, int16_t* scores, int count, int& next, int& ranked) {
    if (ranked == 0) return moves[next++];
    // The best of the rest is positive while any is.
    --ranked;
    return selectBest(moves, scores, count, next);
}

// selectBest over the quiet moves while any positive score is left, scanning
// only the places that held one when scored. No score is negative, so only a
// positive one can beat another; and the swaps only move entries into places
// the scan visits. So it picks, and leaves the list, as selectBest would. The
// listed places' entries are kept in rankedQuiets meanwhile, and go back into
// the list when the last positive score is taken.
Move selectRankedQuiet(MovePicker& picker);

// The best remaining quiet move that is not the hash move or a killer, or 0
// once: the list's 0 entry ends it, and the place moves on past it.
inline Move selectQuiet(MovePicker& picker) {
    for (;;) {
        Move move;
        if (picker.ranked == 0) {
            // As selectRanked: once no positive score is left, in list order.
            move = picker.moves[picker.next++];
            if (move == 0) return 0;
        } else {
            // A positive score is left, so the list has not ended.
            move = selectRankedQuiet(picker);
        }
        if (move != picker.hashMove && move != picker.killer1 && move != picker.killer2)
            return move;
    }
}

// What nextMove does beyond handing out the quiet move chosen a step ahead:
// every other stage, and moving on from one stage to the next.
Move nextMoveBeyondQuiet(MovePicker& picker);

// The next pseudo-legal move, or 0 when the node has no more. In line for
// the quiet moves, most of the moves searched.
inline Move nextMove(MovePicker& picker) {
    if (picker.upcoming != 0) {
        const Move move = picker.upcoming;
        picker.upcoming = selectQuiet(picker);
        return move;
    }
    return nextMoveBeyondQuiet(picker);
}
