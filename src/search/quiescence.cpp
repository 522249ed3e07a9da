// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "board/attacks.h"
#include "board/movegen.h"
#include "eval/eval_cache.h"
#include "search/move_picker.h"
#include "search/quiet_checks.h"
#include "search/search_parameters.h"
#include "search/tree_search.h"

namespace {

// One list serves the captures and then the quiet checks.
constexpr int LIST_SIZE = MAX_MOVES > QUIET_CHECK_CAPACITY ? MAX_MOVES : QUIET_CHECK_CAPACITY;

// givesCheck for the futile captures of one node, most of them answered by a
// look-up: the squares from which each piece type would attack the enemy
// king, found once for the node, and the own pieces that might uncover a line
// onto it, whose moves ask givesCheck itself.
struct CheckFinder {
    Bitboard checkSquares[8];
    Bitboard mayUncover;
    bool known = false;

    void find(const Position& pos) {
        const int us = pos.sideToMove, king = pos.kingSquare[us ^ 1];
        const Bitboard occupied = occupancy(pos), own = pos.colours[us];
        const Bitboard diagonal = bishopAttacks(king, occupied);
        const Bitboard straight = rookAttacks(king, occupied);
        checkSquares[PAWN] = pawnAttacks[us ^ 1][king];
        checkSquares[KNIGHT] = knightAttacks[king];
        checkSquares[BISHOP] = diagonal;
        checkSquares[ROOK] = straight;
        checkSquares[QUEEN] = diagonal | straight;
        checkSquares[KING] = 0;
        // A line is uncovered only by its first own piece seen from the king,
        // and only onto an own slider of that line's kind.
        mayUncover = 0;
        if (diagonalLines(king) & (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & own)
            mayUncover |= diagonal & own;
        if (straightLines(king) & (pos.pieces[ROOK] | pos.pieces[QUEEN]) & own)
            mayUncover |= straight & own;
        known = true;
    }

    // The side not to move is never in check, so a normal move that uncovers
    // no line checks exactly when the mover attacks the king from its target.
    bool givesCheck(const Position& pos, Move move) {
        if (!known) find(pos);
        const int from = moveFrom(move);
        if (moveKind(move) != MOVE_NORMAL || (mayUncover & squareBit(from)))
            return ::givesCheck(pos, move);
        return (checkSquares[pieceType(pos.board[from])] & squareBit(moveTo(move))) != 0;
    }
};

// CAPTURE_MARGIN by the piece code on the target square, so that the futility
// test of a capture reads it without taking the piece type first.
constexpr auto FUTILITY_GAIN = [] {
    std::array<int, 16> table{};
    for (int code = 0; code < 16; ++code) table[code] = CAPTURE_MARGIN[pieceType(code)];
    return table;
}();

// A listed quiet check as the generator makes it: a normal move onto an empty
// square. Said to the compiler, so that make and unmake drop the cases of
// captures and of the other kinds.
inline Move listedQuietCheck(const Position& pos, Move listed) {
    const Move move = makeMoveCode(moveFrom(listed), moveTo(listed));
    if (pos.board[moveTo(move)] != 0) __builtin_unreachable();
    return move;
}

} // namespace

int quiescenceMoves(Position& pos, SearchContext& context, int alpha, int beta, int depth, int ply,
                    int eval, uint8_t enemyKingInDanger) {
    int best = eval;
    const bool nullWindow = beta == alpha + 1;
    if (eval > alpha) alpha = eval;

    int us = pos.sideToMove;
    Move moves[LIST_SIZE];
    int16_t scores[LIST_SIZE];
    int count = generateCaptures(pos, moves, scores);
    int next = 0;
    // Only a piece on a line through the own king can be pinned, so the pins
    // are found when the first such piece is about to move: most nodes here
    // move none. Until then pinsUnknown holds the squares of those lines.
    Bitboard pinned = 0;
    const int ownKing = pos.kingSquare[us];
    Bitboard pinsUnknown = diagonalLines(ownKing) | straightLines(ownKing);
    auto testLegalityOf = [&](Move move) {
        if (pinsUnknown & squareBit(moveFrom(move))) {
            pinned = pinnedPieces(pos);
            pinsUnknown = 0;
        }
        return needsLegalityTest(pos, move, pinned);
    };
    CheckFinder checks;
    const int futilityBase = eval + QUIESCENCE_FUTILITY_MARGIN;
    // Taken while any is left, so the list needs no 0 entry to end it.
    while (next < count) {
        const Move move = selectBest(moves, scores, count, next);
        int futilityScore = futilityBase + FUTILITY_GAIN[pos.board[moveTo(move)]];
        const bool futile = nullWindow && futilityScore <= alpha;
        // Unless it checks, such a capture could only raise best to its
        // futility score: nothing when best is already there (best never
        // exceeds alpha, so the capture is futile then).
        if (nullWindow && futilityScore <= best && !checks.givesCheck(pos, move)) continue;
        if (!isMoveSafe(pos, move, us)) continue;
        const bool testLegality = testLegalityOf(move);
        // A futile capture that is surely legal and gives no check scores the
        // same without being made.
        if (futile && !testLegality && !checks.givesCheck(pos, move)) {
            if (futilityScore > best) best = futilityScore;
            continue;
        }
        UndoInfo undo;
        if (!makeSearchMove(pos, move, undo, testLegality)) continue;
        // Each move of the list takes a piece or moves a pawn, so the clock is
        // 0: said to the compiler, which then drops the reply's draw test.
        if (pos.halfmoveClock != 0) __builtin_unreachable();
        // Fetched from the key make computes; also for the few futile captures
        // made, which are not evaluated, since testing for them costs more.
        prefetchPosition(pos.key, false);
        int score;
        if (inCheck(pos))
            score = -searchInCheck(pos, context, -beta, -alpha, depth - CHECK_DEPTH_COST, ply + 1);
        else if (futilityScore > alpha || !nullWindow)
            score = -quiescence(pos, context, -beta, -alpha, depth - ONE_PLY, ply + 1);
        else
            score = futilityScore;
        unmakeMove(pos, move, undo);
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                if (score >= beta) return score;
            }
        }
    }

    // Quiet checks only just below the horizon, a little further when the
    // enemy king is already under attack.
    if (depth < QUIET_CHECKS_KING_DANGER_MIN_DEPTH ||
        (depth < QUIET_CHECKS_MIN_DEPTH && !enemyKingInDanger))
        return best;
    count = generateQuietChecks(pos, moves);
    // Tried in the order generated.
    for (int i = 0; i < count; ++i) {
        const Move move = listedQuietCheck(pos, moves[i]);
        // A quiet check takes nothing for the piece it risks: the exchange
        // alone decides whether it is safe.
        const int attackerValue = EXCHANGE_VALUE[pieceType(pos.board[moveFrom(move)])];
        if (!isExchangeSafe(pos, move, us, attackerValue, 0)) continue;
        UndoInfo undo;
        if (!makeSearchMove(pos, move, undo, testLegalityOf(move))) continue;
        int score = -searchInCheck(pos, context, -beta, -alpha, depth - CHECK_DEPTH_COST, ply + 1);
        unmakeMove(pos, move, undo);
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                if (score >= beta) return beta;
            }
        }
    }
    return best;
}
