// SPDX-License-Identifier: GPL-3.0-or-later
// Questions about a position asked without making a move: does a move give
// check, could a stored move be generated.
#include "board/attacks.h"

// Answers two questions from the position and the attack tables, without changing the position.
// The check test works out the occupancy after the move; ordinary moves then take a short route,
// while promotion, en passant and castling end in a full look for attackers of the king. The
// stored-move test checks the men on both squares, then applies the rules of the move's kind. It
// does not ask whether the move leaves the mover's own king attacked.
bool givesCheck(const Position& pos, Move move) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int king = pos.kingSquare[them];
    const int from = moveFrom(move), to = moveTo(move);
    int type = pieceType(pos.board[from]);
    // XOR empties the square left behind. OR fills the arrival square even on a capture, where
    // another XOR would empty it.
    Bitboard occupied = (occupancy(pos) ^ squareBit(from)) | squareBit(to);
    // The mover's other men, where they stand after the move.
    Bitboard others = pos.colours[us] ^ squareBit(from);
    if (moveKind(move) == MOVE_NORMAL) {
        // The side not to move is never in check already, so only the mover
        // itself and a line through its old square can give it; most moves
        // reach the king along no line even over an empty board.
        const Bitboard diagonals = diagonalLines(king), straights = straightLines(king);
        const Bitboard toBit = squareBit(to), kingBit = squareBit(king);
        auto diagonalCheck = [&] {
            return (diagonals & toBit) && (bishopAttacks(to, occupied) & kingBit);
        };
        auto straightCheck = [&] {
            return (straights & toBit) && (rookAttacks(to, occupied) & kingBit);
        };
        switch (type) {
        case PAWN:
            // Looked up backwards: our pawn attacks the king from just those squares a pawn of the
            // king's colour would attack from the king's square.
            if (pawnAttacks[them][king] & toBit) return true;
            break;
        case KNIGHT:
            if (knightAttacks[king] & toBit) return true;
            break;
        case BISHOP:
            if (diagonalCheck()) return true;
            break;
        case ROOK:
            if (straightCheck()) return true;
            break;
        case QUEEN:
            if (diagonalCheck() || straightCheck()) return true;
            break;
        default: break;
        }
        // No square shares both a diagonal and a straight line with the king, so either branch can
        // give the final answer.
        if (diagonals & squareBit(from))
            return (bishopAttacks(king, occupied) & (pos.pieces[BISHOP] | pos.pieces[QUEEN]) &
                    others) != 0;
        if (straights & squareBit(from))
            return (rookAttacks(king, occupied) & (pos.pieces[ROOK] | pos.pieces[QUEEN]) &
                    others) != 0;
        return false;
    }
    switch (moveKind(move)) {
    // The new piece is tested with the pawn's old square empty: a rook made on 4 by a pawn from 12
    // sees through 12 to a king on 20.
    case MOVE_PROMOTION: type = promotionType(move); break;
    // The captured pawn does not stand on the target square, so it is taken off separately; its
    // leaving can open a line as well.
    case MOVE_EN_PASSANT: occupied ^= squareBit(enPassantVictim(from, to)); break;
    case MOVE_CASTLE: {
        const RookMove rook = castlingRookMove(to);
        // The rook's old square is full and its new one empty, so one XOR swaps them. The position
        // still has the rook on its old square, hence its removal from the others and the separate
        // test from where it lands.
        occupied ^= squareBit(rook.from) | squareBit(rook.to);
        others ^= squareBit(rook.from);
        if (rookAttacks(rook.to, occupied) & squareBit(king)) return true;
        break;
    }
    default: break;
    }

    Bitboard moverAttacks;
    switch (type) {
    case PAWN: moverAttacks = pawnAttacks[us][to]; break;
    case KNIGHT: moverAttacks = knightAttacks[to]; break;
    case BISHOP: moverAttacks = bishopAttacks(to, occupied); break;
    case ROOK: moverAttacks = rookAttacks(to, occupied); break;
    case QUEEN: moverAttacks = bishopAttacks(to, occupied) | rookAttacks(to, occupied); break;
    default: moverAttacks = kingAttacks[to]; break;
    }
    if (moverAttacks & squareBit(king)) return true;

    // Lines the move opens, and anything already giving check.
    return (attackersOf(pos, king, us, occupied) & others) != 0;
}

namespace {

bool isPseudoLegalPawnMove(const Position& pos, int from, int to, int us, bool promotion) {
    const Bitboard toBit = squareBit(to);
    // A last-rank target and a promotion must come together; either one alone is refused.
    if (((rankMask[0] | rankMask[7]) & toBit) ? !promotion : promotion) return false;
    if (pos.board[to] != 0) return (pawnAttacks[us][from] & toBit) != 0;
    const Bitboard push = pawnPushes[us][from];
    if (push & toBit) return true;
    if (promotion || (push & occupancy(pos))) return false;
    const int secondRow = us == WHITE ? 6 : 1;
    // The row test comes first, so the push set is not empty when its square is read. White on 52
    // pushes to 44, and from there to 36.
    return rowOf(from) == secondRow && (pawnPushes[us][lowestSquare(push)] & toBit);
}

bool isPseudoLegalCastle(const Position& pos, int to, int us) {
    const int them = us ^ 1;
    const int king = pos.kingSquare[us];
    const Bitboard occupied = occupancy(pos);
    // The path test covers the square crossed but not the king's own, so castling out of check is
    // refused here. An attacked destination still passes.
    if (isSquareAttacked(pos, king, them, occupied)) return false;
    // Only the two destinations a castling move can have on the king's own rank.
    if (to == castlingTarget(king, KING_SIDE))
        return castlingPathOpen(pos, us, KING_SIDE, occupied);
    if (to == castlingTarget(king, QUEEN_SIDE))
        return castlingPathOpen(pos, us, QUEEN_SIDE, occupied);
    return false;
}

} // namespace

bool isPseudoLegal(const Position& pos, Move move) {
    const int from = moveFrom(move), to = moveTo(move);
    const int us = pos.sideToMove;
    const int piece = pos.board[from], target = pos.board[to];
    if (piece == 0 || pieceColour(piece) != us) return false;
    if (target != 0 && pieceColour(target) == us) return false;
    const int type = pieceType(piece);
    const Bitboard toBit = squareBit(to);

    switch (moveKind(move)) {
    case MOVE_NORMAL:
        switch (type) {
        case PAWN: return isPseudoLegalPawnMove(pos, from, to, us, false);
        case KNIGHT: return (knightAttacks[from] & toBit) != 0;
        case BISHOP: return (bishopAttacks(from, occupancy(pos)) & toBit) != 0;
        case ROOK: return (rookAttacks(from, occupancy(pos)) & toBit) != 0;
        case QUEEN:
            return ((bishopAttacks(from, occupancy(pos)) | rookAttacks(from, occupancy(pos))) &
                    toBit) != 0;
        default: return (kingAttacks[from] & toBit) != 0;
        }
    case MOVE_CASTLE: return type == KING && isPseudoLegalCastle(pos, to, us);
    case MOVE_EN_PASSANT:
        // Matching the current en passant square refuses a stored capture once that chance has
        // passed.
        return type == PAWN && (pawnAttacks[us][from] & toBit) && to == pos.epSquare;
    default: return type == PAWN && isPseudoLegalPawnMove(pos, from, to, us, true);
    }
}
