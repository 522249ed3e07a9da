// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/move_picker.h"

#include "board/attacks.h"
#include "search/history.h"

namespace {

bool isQuietCandidate(const MovePicker& picker, Move move) {
    return move != picker.hashMove && isPseudoLegal(*picker.position, move) &&
           picker.position->board[moveTo(move)] == 0;
}

void scoreQuiets(MovePicker& picker) {
    const Position& pos = *picker.position;
    // No entry is ever negative, so the positive ones are those not 0: their
    // count is the rest of the count of the zero ones, which costs less.
    int zeros = 0, rankedEnd = 0;
    for (int i = 0; i < picker.count; ++i) {
        Move move = picker.moves[i];
        int32_t history = historyTable[pos.board[moveFrom(move)]][moveTo(move)];
        // addHistoryBonus keeps every entry below HISTORY_LIMIT: it fits as is.
        picker.scores[i] = static_cast<int16_t>(history);
        zeros += history == 0;
        if (history != 0) rankedEnd = i + 1;
    }
    picker.ranked = picker.count - zeros;
    picker.rankedEnd = rankedEnd;
}

void endList(MovePicker& picker) {
    picker.moves[picker.count] = 0;
    picker.scores[picker.count] = 0;
    picker.next = 0;
}

} // namespace

Move selectBest(Move* moves, int16_t* scores, int count, int& next) {
    Move best = moves[next];
    int16_t bestScore = scores[next];
    ++next;
    for (int i = next; i < count; ++i) {
        if (scores[i] > bestScore) {
            Move move = moves[i];
            int16_t score = scores[i];
            moves[i] = best;
            scores[i] = bestScore;
            best = move;
            bestScore = score;
        }
    }
    return best;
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

Move nextMoveBeyondQuiet(MovePicker& picker) {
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
        picker.count = picker.fullQuiet ? generateQuiets(pos, picker.moves)
                                        : generatePieceQuiets(pos, picker.moves);
        scoreQuiets(picker);
        endList(picker);
        picker.upcoming = selectQuiet(picker);
        picker.stage = STAGE_QUIETS;
        // The first quiet move is handed out as every later one is.
        if (picker.upcoming != 0) return nextMove(picker);
        [[fallthrough]];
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
