// SPDX-License-Identifier: GPL-3.0-or-later
// The capture and quiet generators, which together emit every pseudo-legal
// move of a position not in check; the evasions and the legal-move list have
// files of their own.
#include "board/movegen.h"

#include <array>
#include <cstddef>

#include "board/attacks.h"

namespace {

inline Bitboard seventhRank(int us) { return us == WHITE ? rankMask[1] : rankMask[6]; }
inline Bitboard secondRank(int us) { return us == WHITE ? rankMask[6] : rankMask[1]; }

// The capture score by the attacker's type and the piece code on the target,
// so that scoring a capture takes one look-up.
constexpr auto CAPTURE_SCORE = [] {
    std::array<std::array<int16_t, 16>, 7> table{};
    for (int attacker = PAWN; attacker <= KING; ++attacker)
        for (int code = 0; code < 16; ++code)
            table[attacker][code] = captureScore(pieceType(code), attacker);
    return table;
}();

// The target square's part of a move code: one load, where shifting a copy of
// the square takes two instructions.
constexpr auto TARGET_CODE = [] {
    std::array<Move, 64> table{};
    for (int to = 0; to < 64; ++to) table[to] = makeMoveCode(0, to);
    return table;
}();

// Captures of one piece onto the enemy pieces of targets, scored most valuable
// victim first and then least valuable attacker. The count is pointer-wide, so
// that writing at it takes no widening.
inline size_t addCaptures(const Position& pos, int from, Bitboard targets, int attackerType,
                          Move* moves, int16_t* scores, size_t count) {
    while (targets) {
        const int to = popLowestSquare(targets);
        moves[count] = static_cast<Move>(from | TARGET_CODE[to]);
        scores[count++] = CAPTURE_SCORE[attackerType][pos.board[to]];
    }
    return count;
}

inline size_t addMoves(int from, Bitboard targets, Move* moves, size_t count) {
    while (targets) moves[count++] = makeMoveCode(from, popLowestSquare(targets));
    return count;
}

inline int addUnderPromotions(int from, int to, Move* moves, int count) {
    moves[count++] = makePromotionMove(from, to, promotionBits(KNIGHT));
    moves[count++] = makePromotionMove(from, to, promotionBits(ROOK));
    moves[count++] = makePromotionMove(from, to, promotionBits(BISHOP));
    return count;
}

// Knight, bishop-and-queen, rook-and-queen and king moves onto empty squares,
// written from the pointer-wide count on (see addCaptures).
int addPieceQuiets(const Position& pos, Move* moves, size_t count) {
    const int us = pos.sideToMove;
    const Bitboard own = pos.colours[us];
    const Bitboard occupied = occupancy(pos);
    const Bitboard empty = ~occupied;

    for (Bitboard set = pos.pieces[KNIGHT] & own; set;) {
        const int from = popLowestSquare(set);
        count = addMoves(from, knightAttacks[from] & empty, moves, count);
    }
    for (Bitboard set = (pos.pieces[BISHOP] | pos.pieces[QUEEN]) & own; set;) {
        const int from = popLowestSquare(set);
        count = addMoves(from, bishopAttacks(from, occupied) & empty, moves, count);
    }
    for (Bitboard set = (pos.pieces[ROOK] | pos.pieces[QUEEN]) & own; set;) {
        const int from = popLowestSquare(set);
        count = addMoves(from, rookAttacks(from, occupied) & empty, moves, count);
    }
    const int king = pos.kingSquare[us];
    return static_cast<int>(addMoves(king, kingAttacks[king] & empty, moves, count));
}

} // namespace

int generateCaptures(const Position& pos, Move* moves, int16_t* scores) {
    const int us = pos.sideToMove, them = us ^ 1;
    const Bitboard own = pos.colours[us], enemy = pos.colours[them];
    const Bitboard occupied = own | enemy;
    const Bitboard ownPawns = pos.pieces[PAWN] & own;
    size_t count = 0;

    const Bitboard seventh = seventhRank(us);
    // Only pawns about to promote or diagonally behind an enemy piece can have
    // a move here; the unmasked shifts let a few others through, which find
    // nothing, so the list is the same as from every pawn.
    const Bitboard reach = us == WHITE ? (enemy << 7) | (enemy << 9) : (enemy >> 7) | (enemy >> 9);
    auto promotions = [&] {
        for (Bitboard set = ownPawns & seventh; set;) {
            const int from = popLowestSquare(set);
            Bitboard targets = (pawnAttacks[us][from] & enemy) | (pawnPushes[us][from] & ~occupied);
            while (targets) {
                moves[count] =
                    makePromotionMove(from, popLowestSquare(targets), promotionBits(QUEEN));
                scores[count++] = QUEEN_PROMOTION_SCORE;
            }
        }
    };
    auto pawnCaptures = [&] {
        for (Bitboard set = ownPawns & reach & ~seventh; set;) {
            const int from = popLowestSquare(set);
            count =
                addCaptures(pos, from, pawnAttacks[us][from] & enemy, PAWN, moves, scores, count);
        }
    };
    // Pawns by square, as every other piece: the seventh rank is White's
    // lowest and Black's highest, so the promotions come first for White.
    if (us == WHITE) {
        promotions();
        pawnCaptures();
    } else {
        pawnCaptures();
        promotions();
    }
    if (pos.epSquare != NO_SQUARE) {
        for (Bitboard set = pawnAttacks[them][pos.epSquare] & ownPawns; set;) {
            moves[count] = makeMoveCode(popLowestSquare(set), pos.epSquare, MOVE_EN_PASSANT);
            scores[count++] = EN_PASSANT_SCORE;
        }
    }
    for (Bitboard set = pos.pieces[KNIGHT] & own; set;) {
        const int from = popLowestSquare(set);
        count = addCaptures(pos, from, knightAttacks[from] & enemy, KNIGHT, moves, scores, count);
    }
    // Diagonals often miss every enemy piece (they keep to one colour of
    // square), and then the look-up is spared; straight lines nearly never do.
    for (Bitboard set = pos.pieces[BISHOP] & own; set;) {
        const int from = popLowestSquare(set);
        if (diagonalLines(from) & enemy)
            count = addCaptures(pos, from, bishopAttacks(from, occupied) & enemy, BISHOP, moves,
                                scores, count);
    }
    for (Bitboard set = pos.pieces[ROOK] & own; set;) {
        const int from = popLowestSquare(set);
        count =
            addCaptures(pos, from, rookAttacks(from, occupied) & enemy, ROOK, moves, scores, count);
    }
    for (Bitboard set = pos.pieces[QUEEN] & own; set;) {
        const int from = popLowestSquare(set);
        Bitboard attacks = rookAttacks(from, occupied);
        if (diagonalLines(from) & enemy) attacks |= bishopAttacks(from, occupied);
        count = addCaptures(pos, from, attacks & enemy, QUEEN, moves, scores, count);
    }
    const int king = pos.kingSquare[us];
    return static_cast<int>(
        addCaptures(pos, king, kingAttacks[king] & enemy, KING, moves, scores, count));
}

int generateQuiets(const Position& pos, Move* moves) {
    const int us = pos.sideToMove, them = us ^ 1;
    const Bitboard enemy = pos.colours[them];
    const Bitboard occupied = occupancy(pos);
    const Bitboard empty = ~occupied;
    const Bitboard seventh = seventhRank(us), second = secondRank(us);
    const int forward = us == WHITE ? -8 : 8;
    int count = 0;

    for (Bitboard set = pos.pieces[PAWN] & pos.colours[us]; set;) {
        const int from = popLowestSquare(set);
        const Bitboard push = pawnPushes[us][from] & empty;
        if (squareBit(from) & seventh) {
            if (push) count = addUnderPromotions(from, from + forward, moves, count);
            for (Bitboard targets = pawnAttacks[us][from] & enemy; targets;)
                count = addUnderPromotions(from, popLowestSquare(targets), moves, count);
        } else if (push) {
            const int to = from + forward;
            if ((squareBit(from) & second) && (empty & squareBit(to + forward)))
                moves[count++] = makeMoveCode(from, to + forward);
            moves[count++] = makeMoveCode(from, to);
        }
    }

    if (pos.castlingRights & castlingRightsOf(us)) {
        const int king = pos.kingSquare[us];
        if (castlingPathOpen(pos, us, KING_SIDE, occupied))
            moves[count++] = makeMoveCode(king, castlingTarget(king, KING_SIDE), MOVE_CASTLE);
        if (castlingPathOpen(pos, us, QUEEN_SIDE, occupied))
            moves[count++] = makeMoveCode(king, castlingTarget(king, QUEEN_SIDE), MOVE_CASTLE);
    }

    return addPieceQuiets(pos, moves, static_cast<size_t>(count));
}

int generatePieceQuiets(const Position& pos, Move* moves) { return addPieceQuiets(pos, moves, 0); }
