// SPDX-License-Identifier: GPL-3.0-or-later
// The searches below the root: principal-variation and zero-window nodes,
// the quiescence search and the search of positions in check. Depths are in
// eighths of a ply; scores are for the side to move.
#pragma once

#include <algorithm>
#include <type_traits>

#include "board/attacks.h"
#include "board/legality.h"
#include "board/make_move.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "eval/eval_cache.h"
#include "eval/eval_tables.h"
#include "search/move_picker.h"
#include "search/search.h"
#include "search/transposition_table.h"

// Plies below the root at which every search stops and returns the static
// evaluation. Far beyond any real search (a dozen-ply search of varied
// positions reaches about 50; only contrived lines of checks and single
// replies could come near), it bounds the killer slots and the stack: under
// 5 KiB a ply, most of it the move picker, so 1.2 MiB at most: well within
// the 8 MiB stack of the native builds and the web build's 5 MiB.
constexpr int MAX_PLY = 256;
static_assert(MAX_PLY < KILLER_PLIES);

// The input poll abandons a search with one jump out of every search frame,
// so no record those frames own may need a destructor.
static_assert(std::is_trivially_destructible_v<Position>);
static_assert(std::is_trivially_destructible_v<UndoInfo>);
static_assert(std::is_trivially_destructible_v<EvalInfo>);

// The zero-window search polls for input at the end of a node once this many
// nodes have passed since the last poll.
constexpr uint64_t POLL_INTERVAL_NODES = 30000;

// The quiescence searches poll only when that poll is overdue by far more
// than it ever is in real play (a few thousand nodes): only a contrived
// position, dozens of queens whose captures go on and on, gets there, and it
// still obeys stop, quit and the clock.
constexpr uint64_t OVERDUE_POLL_NODES = 1000000;
// Under a node limit they poll much sooner: this bounds how far such a
// position can run past the limit.
constexpr uint64_t NODE_LIMIT_OVERDUE_POLL_NODES = 1000;

// Runs the caller's input poll, then checks the clock: when the search is
// stopped or its time is spent, it does not return but jumps to the driver's
// abort point.
void pollSearch();

// Sets the node count at which the next poll is due, and with it the one at
// which the quiescence searches take it as overdue: summed here, once a poll,
// rather than at each of their nodes.
inline void setNextPoll(SearchContext& context, uint64_t nodes) {
    context.nextPollAt = nodes;
    overduePollAt = nodes + overduePollNodes;
}

// Polls for input and the clock now. The next poll is due after the regular
// interval, or sooner at a node limit, which this poll then enforces.
inline void pollNow(SearchContext& context, uint64_t nodes) {
    setNextPoll(context, std::min(nodes + POLL_INTERVAL_NODES, searchNodeLimit));
    if (nodes > searchNodeLimit) stopFlag = true;
    pollSearch();
}

inline void pollIfOverdue(SearchContext& context) {
    uint64_t nodes = context.nodes + context.quiescenceNodes;
    if (nodes > overduePollAt) pollNow(context, nodes);
}

// A draw by the fifty-move rule, or a repetition of a position of the
// reversible stretch with the same side to move.
inline bool isDrawByRule(const Position& pos) {
    // Most nodes follow a capture or pawn move closely: nothing to compare,
    // and asked first, nothing else to ask.
    if (pos.halfmoveClock < 4) return false;
    if (pos.halfmoveClock >= 100) return true;
    int oldest = pos.historyCount - pos.halfmoveClock;
    if (oldest < 0) oldest = 0;
    for (int i = pos.historyCount - 4; i >= oldest; i -= 2)
        if (pos.keyHistory[i] == pos.key) return true;
    return false;
}

// Outside check only a king move, an en-passant capture or a move of a pinned
// piece can leave the own king attacked; every other move needs no test.
// tested holds the pinned men and the kings: a node reads it once, and the
// answer then reads nothing from the position.
inline bool needsLegalityTest(Move move, Bitboard tested) {
    return (tested & squareBit(moveFrom(move))) != 0 || moveKind(move) == MOVE_EN_PASSANT;
}
inline bool needsLegalityTest(const Position& pos, Move move, Bitboard pinned) {
    return needsLegalityTest(move, pinned | pos.pieces[KING]);
}

int pvSearch(Position& pos, SearchContext& context, int alpha, int beta, int depth, int ply,
             bool nodeInCheck);
// Searches with the window (beta - 1, beta); noNull is set on the node reached
// by a null move.
int zeroWindowSearch(Position& pos, SearchContext& context, int beta, int depth, int ply,
                     bool noNull, bool nodeInCheck);
// Only called with the side to move in check.
int searchInCheck(Position& pos, SearchContext& context, int alpha, int beta, int depth, int ply);
// The quiescence search past its stand-pat test, which eval, the static
// evaluation, did not pass. The danger flag comes as EvalInfo keeps it, a byte
// passed on without its conversion to bool.
int quiescenceMoves(Position& pos, SearchContext& context, int alpha, int beta, int depth, int ply,
                    int eval, uint8_t enemyKingInDanger);

// The first step of every quiescence node.
inline void countQuiescenceNode(SearchContext& context) {
    ++context.quiescenceNodes;
    pollIfOverdue(context);
}

// The quiescence search of a counted node past its draw test, given its
// evaluation: the stand-pat test and the ply bound, then the moves.
[[gnu::always_inline]] inline int quiescenceEvaluated(Position& pos, SearchContext& context,
                                                      int alpha, int beta, int depth, int ply,
                                                      int eval, const EvalInfo& info) {
    if (eval >= beta || ply >= MAX_PLY) return eval;
    return quiescenceMoves(pos, context, alpha, beta, depth, ply, eval,
                           info.kingDanger[pos.sideToMove ^ 1]);
}

// Never called with the side to move in check. Its first steps are in line:
// about half its nodes stop at the stand-pat test, and their callers then
// spare the call.
[[gnu::always_inline]] inline int quiescence(Position& pos, SearchContext& context, int alpha,
                                             int beta, int depth, int ply) {
    countQuiescenceNode(context);
    if (isDrawByRule(pos)) return 0;
    EvalInfo info;
    const int eval = evaluateCached(pos, info);
    return quiescenceEvaluated(pos, context, alpha, beta, depth, ply, eval, info);
}

// Whether the quiet move just made was a pawn's onto a square that no enemy
// pawn stands ahead of or beside. Asked after the move, only where the answer
// decides something: a quiet move takes no pawn, and an under-promotion has
// left a piece other than a pawn on its square.
inline bool isPassedPawnPush(const Position& pos, Move move) {
    const int to = moveTo(move), them = pos.sideToMove;
    return (pieceType(pos.board[to]) == PAWN || moveKind(move) == MOVE_PROMOTION) &&
           (passedPawnMask[to][them ^ 1] & pos.pieces[PAWN] & pos.colours[them]) == 0;
}

// A node's picker: every evasion in check, else the staged moves.
inline void initNodePicker(MovePicker& picker, const Position& pos, const SearchContext& context,
                           Move hashMove, int ply, bool nodeInCheck, bool fullQuiet) {
    if (nodeInCheck)
        initEvasionPicker(picker, pos);
    else
        initMovePicker(picker, pos, hashMove, context.killers[ply][0], context.killers[ply][1],
                       fullQuiet);
}

// Starts fetching what the position of the key reads first: its cached
// evaluation, and its table bucket when it will probe the table. Forced in
// line: see evalCachePrefetch.
[[gnu::always_inline]] inline void prefetchPosition(uint64_t key, bool probesTable) {
    evalCachePrefetch(key);
    if (probesTable) ttPrefetch(key);
}

// The same for the position after the move, before it is made.
[[gnu::always_inline]] inline void prefetchChild(const Position& pos, Move move,
                                                 bool childProbesTable) {
    prefetchPosition(keyAfterMove(pos, move), childProbesTable);
}

// Makes a move of the search; false, with the move taken back, when it leaves
// the mover's king attacked (tested only where the move could).
[[gnu::always_inline]] inline bool makeSearchMove(Position& pos, Move move, UndoInfo& undo,
                                                  bool testLegality) {
    makeMove(pos, move, undo);
    if (testLegality && leftInCheck(pos)) {
        unmakeMove(pos, move, undo);
        return false;
    }
    return true;
}
