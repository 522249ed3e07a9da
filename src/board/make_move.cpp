// SPDX-License-Identifier: GPL-3.0-or-later
// The rare cases of playing and taking back moves, and the null move.
#include "board/make_move.h"

#include <cstring>

// Readers never look further back than the halfmove clock, and only while it
// is below 100, so a full history keeps its newest half and drops the rest.
void dropOldestKeys(Position& pos) {
    constexpr int KEPT = KEY_HISTORY_SIZE / 2;
    std::memmove(pos.keyHistory, pos.keyHistory + KEY_HISTORY_SIZE - KEPT,
                 KEPT * sizeof(pos.keyHistory[0]));
    // Taking moves back only lowers this count, so dropped keys never return, and an index into
    // the array does not stay valid across recordKey.
    pos.historyCount = KEPT;
}

// By now makeMove has carried the pawn to its target in the bitboards, the board, the sums and the
// main key, but has left its move out of the pawn key.
void finishSpecialPawnMove(Position& pos, Move move, int us) {
    const int them = us ^ 1;
    const int from = moveFrom(move), to = moveTo(move);
    const int code = makePiece(us, PAWN);
    if (moveKind(move) == MOVE_PROMOTION) {
        const int promoted = promotionType(move);
        const int promotedCode = makePiece(us, promoted);
        // The colour bitboard stays as it is, since a piece of the same colour still stands here.
        pos.pieces[PAWN] ^= squareBit(to);
        pos.pieces[promoted] ^= squareBit(to);
        pos.board[to] = promotedCode;
        addScores(pos, promotedCode, to);
        subtractScores(pos, code, to);
        pos.key ^= pieceKeysByCode[code][to] ^ pieceKeysByCode[promotedCode][to];
        // Only the from-square is taken out: the pawn was never entered in the pawn key on its
        // target.
        pos.pawnKey ^= pieceKeysByCode[code][from];
    } else {
        // The target was empty, so makeMove's capture branch removed nothing. For a white pawn
        // going from 28 to 19 the victim stands on 27.
        const int captured = enPassantVictim(from, to);
        const int capturedCode = makePiece(them, PAWN);
        pos.pieces[PAWN] ^= squareBit(captured);
        pos.colours[them] ^= squareBit(captured);
        subtractScores(pos, capturedCode, captured);
        pos.board[captured] = 0;
        pos.key ^= pieceKeysByCode[capturedCode][captured];
        pos.pawnKey ^= pieceKeysByCode[code][from] ^ pieceKeysByCode[code][to] ^
                       pieceKeysByCode[capturedCode][captured];
    }
}

void moveCastlingRook(Position& pos, int us, int kingTo) {
    pos.halfmoveClock = 0;
    const RookMove rook = castlingRookMove(kingTo);
    // Read before shiftPiece empties the rook's start square.
    const int rookCode = pos.board[rook.from];
    shiftPiece(pos, us, ROOK, rook.from, rook.to);
    pos.key ^= pieceKeysByCode[rookCode][rook.from] ^ pieceKeysByCode[rookCode][rook.to];
    moveScores(pos, rookCode, rook.from, rook.to);
}

// No key is touched, since unmakeMove has already put back the saved one.
void unmoveCastlingRook(Position& pos, int us, int kingTo) {
    const RookMove rook = castlingRookMove(kingTo);
    const int rookCode = pos.board[rook.to];
    shiftPiece(pos, us, ROOK, rook.to, rook.from);
    moveScores(pos, rookCode, rook.to, rook.from);
}

void undoSpecialPawnMove(Position& pos, Move move, int us, int code) {
    const int them = us ^ 1;
    const int from = moveFrom(move), to = moveTo(move);
    if (moveKind(move) == MOVE_PROMOTION) {
        const int pawnCode = makePiece(us, PAWN);
        // unmakeMove has already shifted the promoted piece's bits to from, so the trade for a
        // pawn happens there.
        pos.pieces[pieceType(code)] ^= squareBit(from);
        pos.pieces[PAWN] ^= squareBit(from);
        pos.board[from] = pawnCode;
        pos.openingScore += pieceSquareOpening[pawnCode][from] - pieceSquareOpening[code][from];
        pos.endgameScore += pieceSquareEndgame[pawnCode][from] - pieceSquareEndgame[code][from];
    } else {
        // The saved capturedType is 0 for this kind, so unmakeMove only clears the target and the
        // victim must return here.
        const int captured = enPassantVictim(from, to);
        const int capturedCode = makePiece(them, PAWN);
        pos.pieces[PAWN] ^= squareBit(captured);
        pos.colours[them] ^= squareBit(captured);
        pos.board[captured] = capturedCode;
        addScores(pos, capturedCode, captured);
    }
}

void makeNullMove(Position& pos, UndoInfo& undo) {
    undo.epSquare = pos.epSquare;
    // Before the key changes, so that the history receives the position being left.
    recordKey(pos);
    ++pos.halfmoveClock;
    pos.key = keyAfterNullMove(pos);
    pos.epSquare = NO_SQUARE;
    pos.sideToMove ^= 1;
}

// makeNullMove saves only the en-passant square; the rest is reversed in place, the key by
// repeating its XORs.
void unmakeNullMove(Position& pos, const UndoInfo& undo) {
    --pos.historyCount;
    pos.epSquare = undo.epSquare;
    --pos.halfmoveClock;
    if (pos.epSquare != NO_SQUARE) pos.key ^= epKeys[pos.epSquare];
    pos.key ^= sideKey;
    pos.sideToMove ^= 1;
}
