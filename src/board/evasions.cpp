// SPDX-License-Identifier: GPL-3.0-or-later
// Replies to a check: king steps, captures of the checker and blocks of its
// line, in a fixed order. Every move emitted is legal.
#include <cstddef>

#include "board/attacks.h"
#include "board/legality.h"
#include "board/movegen.h"

namespace {

// The list being written: each move with its ordering score, and how many of
// the scores are positive. The count is pointer-wide, so that writing at it
// takes no widening.
struct EvasionList {
    Move* moves;
    int16_t* scores;
    size_t count;
    int ranked;
};

inline void store(EvasionList& list, Move move, int score) {
    list.moves[list.count] = move;
    list.scores[list.count] = static_cast<int16_t>(score);
    ++list.count;
}

inline void add(EvasionList& list, Move move, int score) {
    store(list, move, score);
    list.ranked += score > 0;
}

// A pawn move onto a last rank becomes four promotions, queen first. Of the
// promotions only a capturing queen scores.
inline void addPawnMove(EvasionList& list, int from, int to, int victim) {
    if (squareBit(to) & (rankMask[0] | rankMask[7])) {
        add(list, makePromotionMove(from, to, promotionBits(QUEEN)),
            victim ? QUEEN_PROMOTION_SCORE : 0);
        add(list, makePromotionMove(from, to, promotionBits(KNIGHT)), 0);
        add(list, makePromotionMove(from, to, promotionBits(ROOK)), 0);
        add(list, makePromotionMove(from, to, promotionBits(BISHOP)), 0);
    } else {
        add(list, makeMoveCode(from, to), victim ? captureScore(victim, PAWN) : 0);
    }
}

inline void addMoves(EvasionList& list, const Position& pos, int from, Bitboard targets) {
    const int attacker = pieceType(pos.board[from]);
    while (targets) {
        const int to = popLowestSquare(targets);
        const int victim = pieceType(pos.board[to]);
        add(list, makeMoveCode(from, to), victim ? captureScore(victim, attacker) : 0);
    }
}

// Scores the king's captures among the steps written from scores on, by
// square: the steps below a capture's square give its place. Returns how many
// there are. Out of line: few steps capture, and in line the common case pays
// for it in registers.
[[gnu::noinline]] int scoreKingCaptures(int16_t* scores, const Position& pos, Bitboard steps,
                                        Bitboard captures) {
    int count = 0;
    for (; captures; captures &= captures - 1, ++count) {
        const int to = lowestSquare(captures);
        int place = 0;
        for (Bitboard below = steps & (squareBit(to) - 1); below; below &= below - 1) ++place;
        scores[place] = captureScore(pieceType(pos.board[to]), KING);
    }
    return count;
}

// The king's steps onto targets, by square, each first with score 0.
inline void addKingSteps(EvasionList& list, const Position& pos, Bitboard targets) {
    const int us = pos.sideToMove, king = pos.kingSquare[us];
    int16_t* const scores = list.scores + list.count;
    for (Bitboard set = targets; set;) store(list, makeMoveCode(king, popLowestSquare(set)), 0);
    if (const Bitboard captures = targets & pos.colours[us ^ 1])
        list.ranked += scoreKingCaptures(scores, pos, targets, captures);
}

// The squares among near that the colour attacks over the occupancy: the
// whole attack of each piece that may reach them, found once for all.
Bitboard attackedAmong(const Position& pos, Bitboard near, int colour, Bitboard occupied) {
    const Bitboard attackers = pos.colours[colour];
    const Bitboard pawns = pos.pieces[PAWN] & attackers;
    // A pawn's capture off its edge file would wrap to the far side.
    Bitboard attacked = colour == WHITE ? (pawns >> 7 & ~fileMask[0]) | (pawns >> 9 & ~fileMask[7])
                                        : (pawns << 7 & ~fileMask[7]) | (pawns << 9 & ~fileMask[0]);
    attacked |= kingAttacks[pos.kingSquare[colour]];
    for (Bitboard set = pos.pieces[KNIGHT] & attackers; set;)
        attacked |= knightAttacks[popLowestSquare(set)];
    for (Bitboard set = (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & attackers; set;) {
        const int from = popLowestSquare(set);
        if (diagonalLines(from) & near) attacked |= bishopAttacks(from, occupied);
    }
    for (Bitboard set = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & attackers; set;) {
        const int from = popLowestSquare(set);
        if (straightLines(from) & near) attacked |= rookAttacks(from, occupied);
    }
    return attacked & near;
}

} // namespace

int generateScoredEvasions(const Position& pos, Move* moves, int16_t* scores, int& ranked) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int king = pos.kingSquare[us];
    const Bitboard own = pos.colours[us], enemy = pos.colours[them];
    const Bitboard occupied = own | enemy;
    EvasionList list{moves, scores, 0, 0};
    const auto finish = [&] {
        ranked = list.ranked;
        return static_cast<int>(list.count);
    };

    // Sliders must see through the king's square, or a step back along the
    // checking line would look safe.
    const Bitboard withoutKing = occupied ^ squareBit(king);
    const Bitboard steps = kingAttacks[king] & ~own;
    addKingSteps(list, pos, steps & ~attackedAmong(pos, steps, them, withoutKing));

    const KingLines lines = kingLines(pos);
    const Bitboard checkers = lines.sliderCheckers |
                              (pawnAttacks[us][king] & pos.pieces[PAWN] & enemy) |
                              (knightAttacks[king] & pos.pieces[KNIGHT] & enemy);
    // Against two checkers only the king can move; without a check there is
    // nothing to capture or block.
    if (!checkers || (checkers & (checkers - 1))) return finish();

    const Bitboard movable = own & ~lines.pinned;
    const Bitboard pawns = pos.pieces[PAWN] & movable;
    const int checker = lowestSquare(checkers);
    const int victim = pieceType(pos.board[checker]);

    for (Bitboard set = pawnAttacks[them][checker] & pawns; set;)
        addPawnMove(list, popLowestSquare(set), checker, victim);

    // Only a slider's line has squares between it and the king: a pawn or
    // knight checker has none.
    const Bitboard blocks = between[king][checker];
    const Bitboard targets = checkers | blocks;
    // Pawn pushes onto the block squares, all pushed at once; one square has
    // at most one, single or double, and they come in the order of their squares.
    const int forward = us == WHITE ? -8 : 8;
    auto pushed = [us](Bitboard set) { return us == WHITE ? set >> 8 : set << 8; };
    const Bitboard singles = pushed(pawns) & blocks;
    const Bitboard doublePushRow = us == WHITE ? rankMask[4] : rankMask[3];
    const Bitboard doubles = pushed(pushed(pawns) & ~occupied) & blocks & doublePushRow;
    for (Bitboard set = singles | doubles; set;) {
        const int to = popLowestSquare(set);
        if (squareBit(to) & singles)
            addPawnMove(list, to - forward, to, 0);
        else
            add(list, makeMoveCode(to - 2 * forward, to), 0);
    }

    for (Bitboard set = pos.pieces[KNIGHT] & movable; set;) {
        const int from = popLowestSquare(set);
        addMoves(list, pos, from, knightAttacks[from] & targets);
    }
    // A slider whose lines miss every target needs no look-up.
    for (Bitboard set = (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & movable; set;) {
        const int from = popLowestSquare(set);
        if (diagonalLines(from) & targets)
            addMoves(list, pos, from, bishopAttacks(from, occupied) & targets);
    }
    for (Bitboard set = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & movable; set;) {
        const int from = popLowestSquare(set);
        if (straightLines(from) & targets)
            addMoves(list, pos, from, rookAttacks(from, occupied) & targets);
    }

    if (pos.epSquare != NO_SQUARE) {
        for (Bitboard set = pawnAttacks[them][pos.epSquare] & pawns; set;) {
            const int from = popLowestSquare(set);
            if (!enPassantExposesKing(pos, from))
                add(list, makeMoveCode(from, pos.epSquare, MOVE_EN_PASSANT), EN_PASSANT_SCORE);
        }
    }
    return finish();
}

int generateEvasions(const Position& pos, Move* moves) {
    int16_t scores[MAX_MOVES];
    int ranked;
    return generateScoredEvasions(pos, moves, scores, ranked);
}
