// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/move_picker.h"

#include <cstddef>

#include "board/attacks.h"
#include "search/history.h"

namespace {

bool isQuietCandidate(const MovePicker& picker, Move move) {
    return move != picker.hashMove && isPseudoLegal(*picker.position, move) &&
           picker.position->board[moveTo(move)] == 0;
}

// A quiet entry of rankedQuiets: the score above the move.
constexpr int QUIET_SCORE_SHIFT = 16;
constexpr uint32_t QUIET_SCORE_MASK = ~uint32_t{0} << QUIET_SCORE_SHIFT;

void scoreQuiets(MovePicker& picker) {
    const Position& pos = *picker.position;
    // Wide, so it indexes without a widening step.
    std::ptrdiff_t rankedEnd = picker.deferredCount;
    // Unrolled: the loop's own counting weighs on a body this short.
#pragma GCC unroll 4
    for (int i = 0; i < picker.count; ++i) {
        Move move = picker.moves[i];
        int32_t history = historyTable[pos.board[moveFrom(move)]][moveTo(move)];
        // Written for every entry, kept for the positive ones (none is negative).
        // addHistoryBonus keeps every entry below HISTORY_LIMIT: it fits in the
        // upper half as is.
        picker.deferred[rankedEnd] = static_cast<Move>(i);
        picker.rankedQuiets[rankedEnd] = static_cast<uint32_t>(history) << QUIET_SCORE_SHIFT | move;
        rankedEnd += history != 0;
    }
    picker.ranked = static_cast<int>(rankedEnd) - picker.deferredCount;
    picker.rankedNext = picker.deferredCount;
    picker.rankedEnd = static_cast<int>(rankedEnd);
}

void endList(MovePicker& picker) {
    picker.moves[picker.count] = 0;
    picker.scores[picker.count] = 0;
    picker.next = 0;
}

// The scan step of the selections: an entry that beats the best so far takes
// its place, and the best so far takes the entry's.
void keepBetter(Move* moves, int16_t* scores, int i, Move& best, int16_t& bestScore) {
    if (scores[i] > bestScore) {
        Move move = moves[i];
        int16_t score = scores[i];
        moves[i] = best;
        scores[i] = bestScore;
        best = move;
        bestScore = score;
    }
}

// keepBetter for the quiet moves' packed entries, without a branch: their
// history scores make the comparison's outcome hard to predict, and a wrong
// guess costs more than the store done every time. The store by a mask, since
// g++ turns a conditional store back into a branch; the best entry by a
// selection, which it makes a conditional move.
void keepBetterQuiet(uint32_t& entry, uint32_t& best) {
    const uint32_t candidate = entry;
    const bool better = (candidate & QUIET_SCORE_MASK) > (best & QUIET_SCORE_MASK);
    entry = candidate ^ ((candidate ^ best) & -static_cast<uint32_t>(better));
    best = better ? candidate : best;
}

} // namespace

Move selectBest(Move* moves, int16_t* scores, int count, int& next) {
    Move best = moves[next];
    int16_t bestScore = scores[next];
    ++next;
    for (int i = next; i < count; ++i) keepBetter(moves, scores, i, best, bestScore);
    return best;
}

// Out of line: in line, its set-up weighs on every quiet pick, though most
// picks come once no positive score is left and need no scan.
[[gnu::noinline]] Move selectRankedQuiet(MovePicker& picker) {
    --picker.ranked;
    const int start = picker.next++;
    // A positive score is left, so a place from start on is listed; only the
    // first can be start itself. An unlisted start still holds its own move,
    // of score 0: the scan writes only listed places.
    int k = picker.rankedNext;
    uint32_t best = picker.moves[start];
    if (picker.deferred[k] == start) {
        best = picker.rankedQuiets[k];
        picker.rankedNext = ++k;
    }
    for (; k < picker.rankedEnd; ++k) keepBetterQuiet(picker.rankedQuiets[k], best);
    // From here on the list hands out its entries in order.
    if (picker.ranked == 0)
        for (int j = picker.rankedNext; j < picker.rankedEnd; ++j)
            picker.moves[picker.deferred[j]] = static_cast<Move>(picker.rankedQuiets[j]);
    return static_cast<Move>(best);
}

void initMovePicker(MovePicker& picker, const Position& pos, Move hashMove, Move killer1,
                    Move killer2, bool fullQuiet) {
    picker.position = &pos;
    picker.hashMove = hashMove;
    picker.killer1 = killer1;
    picker.killer2 = killer2;
    picker.fullQuiet = fullQuiet;
    // The list's count and place, and the losing captures' count, are set
    // once the captures are generated: no stage before reads them.
    picker.upcoming = 0;
    picker.stage = hashMove != 0 ? STAGE_HASH : STAGE_GEN_CAPTURES;
}

void initEvasionPicker(MovePicker& picker, const Position& pos) {
    // The evasion stage reads only the list and upcoming.
    picker.position = &pos;
    picker.upcoming = 0;
    picker.count = generateScoredEvasions(pos, picker.moves, picker.scores, picker.ranked);
    endList(picker);
    picker.stage = STAGE_EVASIONS;
}

namespace {

// The stages that call out, to the generators and the move tests: out of
// line, so that the picks of the other stages need none of their register
// saves.
[[gnu::noinline]] Move nextCallingStageMove(MovePicker& picker) {
    const Position& pos = *picker.position;
    switch (picker.stage) {
    case STAGE_HASH:
        picker.stage = STAGE_GEN_CAPTURES;
        if (isPseudoLegal(pos, picker.hashMove)) return picker.hashMove;
        [[fallthrough]];
    case STAGE_GEN_CAPTURES:
        picker.count = generateCaptures(pos, picker.moves, picker.scores);
        endList(picker);
        picker.deferredCount = 0;
        picker.stage = STAGE_CAPTURES;
        [[fallthrough]];
    case STAGE_CAPTURES:
        while (picker.next < picker.count) {
            Move move = selectBest(picker.moves, picker.scores, picker.count, picker.next);
            if (move == picker.hashMove) continue;
            if (isMoveSafe(pos, move, pos.sideToMove)) return move;
            picker.deferred[picker.deferredCount++] = move;
            // Picked again from the top rather than looped: the list's place
            // and count, kept across the exchange test, cost a register save.
            return nextCallingStageMove(picker);
        }
        picker.stage = STAGE_KILLER1;
        [[fallthrough]];
    case STAGE_KILLER1:
        picker.stage = STAGE_KILLER2;
        if (isQuietCandidate(picker, picker.killer1)) return picker.killer1;
        [[fallthrough]];
    case STAGE_KILLER2:
        picker.stage = STAGE_GEN_QUIETS;
        if (isQuietCandidate(picker, picker.killer2)) return picker.killer2;
        [[fallthrough]];
    case STAGE_GEN_QUIETS:
    default:
        picker.count = picker.fullQuiet ? generateQuiets(pos, picker.moves)
                                        : generatePieceQuiets(pos, picker.moves);
        scoreQuiets(picker);
        endList(picker);
        picker.upcoming = selectQuiet(picker);
        picker.stage = STAGE_QUIETS;
        // The first quiet move is handed out as every later one is.
        if (picker.upcoming != 0) return nextMove(picker);
        // None: on to the losing captures.
        return nextMoveBeyondQuiet(picker);
    }
}

} // namespace

Move nextMoveBeyondQuiet(MovePicker& picker) {
    // The stages that call out are the ones before the quiet moves'.
    if (picker.stage < STAGE_QUIETS) return nextCallingStageMove(picker);
    switch (picker.stage) {
    case STAGE_QUIETS:
        // Only once the quiet moves are used up.
        picker.next = 0;
        picker.stage = STAGE_BAD_CAPTURES;
        [[fallthrough]];
    case STAGE_BAD_CAPTURES:
        while (picker.next < picker.deferredCount) {
            Move move = picker.deferred[picker.next++];
            if (move != picker.hashMove) return move;
        }
        return 0;
    case STAGE_EVASIONS:
        if (picker.next > picker.count) return 0;
        return selectRanked(picker.moves, picker.scores, picker.count, picker.next, picker.ranked);
    }
    return 0;
}
