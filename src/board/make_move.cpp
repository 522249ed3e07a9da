// Playing and taking back moves and null moves, keeping the keys, the
// piece-square sums, the castling rights and the key history exact.
#include <cstring>

#include "board/zobrist.h"
#include "eval/eval_tables.h"

namespace {

inline void addScores(Position& pos, int code, int square) {
    pos.openingScore += pieceSquareOpening[code][square];
    pos.endgameScore += pieceSquareEndgame[code][square];
}

inline void subtractScores(Position& pos, int code, int square) {
    pos.openingScore -= pieceSquareOpening[code][square];
    pos.endgameScore -= pieceSquareEndgame[code][square];
}

// Readers never look further back than the halfmove clock, and only while it
// is below 100, so a full history keeps its newest half and drops the rest.
inline void recordKey(Position& pos) {
    if (pos.historyCount == KEY_HISTORY_SIZE) {
        constexpr int KEPT = KEY_HISTORY_SIZE / 2;
        std::memmove(pos.keyHistory, pos.keyHistory + KEY_HISTORY_SIZE - KEPT,
                     KEPT * sizeof(pos.keyHistory[0]));
        pos.historyCount = KEPT;
    }
    pos.keyHistory[pos.historyCount++] = pos.key;
}

inline void setCastlingRights(Position& pos, int rights) {
    pos.key ^= castlingKeys[pos.castlingRights] ^ castlingKeys[rights];
    pos.castlingRights = rights;
}

// The rook's squares of a castling move, from the king's to-square.
inline void castlingRookSquares(int kingTo, int& rookFrom, int& rookTo) {
    const int base = kingTo & ~7;
    const bool kingSide = fileOf(kingTo) == 6;
    rookFrom = kingSide ? base + 7 : base;
    rookTo = kingSide ? base + 5 : base + 3;
}

inline void shiftPiece(Position& pos, int colour, int type, int from, int to) {
    const Bitboard fromTo = squareBit(from) | squareBit(to);
    pos.pieces[type] ^= fromTo;
    pos.colours[colour] ^= fromTo;
    pos.board[to] = pos.board[from];
    pos.board[from] = 0;
}

} // namespace

void makeMove(Position& pos, Move move, UndoInfo& undo) {
    const int us = pos.sideToMove, them = us ^ 1;
    const int from = moveFrom(move), to = moveTo(move);
    const Move kind = moveKind(move);
    const int code = pos.board[from], type = pieceType(code);
    const int capturedCode = pos.board[to], capturedType = pieceType(capturedCode);

    undo.key = pos.key;
    undo.pawnKey = pos.pawnKey;
    undo.capturedType = capturedType;
    undo.castlingRights = pos.castlingRights;
    undo.epSquare = pos.epSquare;
    undo.halfmoveClock = pos.halfmoveClock;

    recordKey(pos);

    if (pos.epSquare != NO_SQUARE) {
        pos.key ^= epKeys[pos.epSquare];
        pos.epSquare = NO_SQUARE;
    }

    if (capturedType) {
        pos.halfmoveClock = 0;
        pos.pieces[capturedType] ^= squareBit(to);
        pos.colours[them] ^= squareBit(to);
        pos.key ^= pieceKeys[them][capturedType][to];
        subtractScores(pos, capturedCode, to);
        if (capturedType == PAWN) pos.pawnKey ^= pieceKeys[them][PAWN][to];
        if (capturedType == ROOK && pos.castlingRights)
            setCastlingRights(pos, pos.castlingRights & castlingMask[to]);
    } else {
        ++pos.halfmoveClock;
    }

    shiftPiece(pos, us, type, from, to);
    pos.openingScore += pieceSquareOpening[code][to] - pieceSquareOpening[code][from];
    pos.endgameScore += pieceSquareEndgame[code][to] - pieceSquareEndgame[code][from];
    pos.key ^= pieceKeys[us][type][from] ^ pieceKeys[us][type][to];

    switch (type) {
    case PAWN:
        pos.halfmoveClock = 0;
        if (kind == MOVE_NORMAL) {
            pos.pawnKey ^= pieceKeys[us][PAWN][from] ^ pieceKeys[us][PAWN][to];
            if (to - from == 16 || from - to == 16) {
                pos.epSquare = (from + to) / 2;
                pos.key ^= epKeys[pos.epSquare];
            }
        } else if (kind == MOVE_PROMOTION) {
            const int promoted = promotionType(move);
            const int promotedCode = makePiece(us, promoted);
            pos.pieces[PAWN] ^= squareBit(to);
            pos.pieces[promoted] ^= squareBit(to);
            pos.board[to] = promotedCode;
            addScores(pos, promotedCode, to);
            subtractScores(pos, code, to);
            pos.key ^= pieceKeys[us][PAWN][to] ^ pieceKeys[us][promoted][to];
            pos.pawnKey ^= pieceKeys[us][PAWN][from];
        } else {
            const int captured = to < from ? to + 8 : to - 8;
            pos.pieces[PAWN] ^= squareBit(captured);
            pos.colours[them] ^= squareBit(captured);
            subtractScores(pos, pos.board[captured], captured);
            pos.board[captured] = 0;
            pos.key ^= pieceKeys[them][PAWN][captured];
            pos.pawnKey ^= pieceKeys[us][PAWN][from] ^ pieceKeys[us][PAWN][to] ^
                           pieceKeys[them][PAWN][captured];
        }
        break;
    case KING:
        pos.kingSquare[us] = to;
        if (pos.castlingRights)
            setCastlingRights(pos, pos.castlingRights & (us == WHITE ? ~3 : ~12));
        if (kind == MOVE_CASTLE) {
            pos.halfmoveClock = 0;
            int rookFrom, rookTo;
            castlingRookSquares(to, rookFrom, rookTo);
            const int rookCode = pos.board[rookFrom];
            shiftPiece(pos, us, ROOK, rookFrom, rookTo);
            pos.key ^= pieceKeys[us][ROOK][rookFrom] ^ pieceKeys[us][ROOK][rookTo];
            pos.openingScore +=
                pieceSquareOpening[rookCode][rookTo] - pieceSquareOpening[rookCode][rookFrom];
            pos.endgameScore +=
                pieceSquareEndgame[rookCode][rookTo] - pieceSquareEndgame[rookCode][rookFrom];
        }
        break;
    case ROOK:
        if (pos.castlingRights) setCastlingRights(pos, pos.castlingRights & castlingMask[from]);
        break;
    default: break;
    }

    pos.key ^= sideKey;
    pos.sideToMove = them;
}

void unmakeMove(Position& pos, Move move, const UndoInfo& undo) {
    const int them = pos.sideToMove, us = them ^ 1;
    const int from = moveFrom(move), to = moveTo(move);
    const Move kind = moveKind(move);

    --pos.historyCount;
    pos.key = undo.key;
    pos.pawnKey = undo.pawnKey;
    pos.castlingRights = undo.castlingRights;
    pos.epSquare = undo.epSquare;
    pos.halfmoveClock = undo.halfmoveClock;
    pos.sideToMove = us;

    const int code = pos.board[to], type = pieceType(code);
    const Bitboard fromTo = squareBit(from) | squareBit(to);
    pos.pieces[type] ^= fromTo;
    pos.colours[us] ^= fromTo;
    pos.board[from] = code;

    if (type == KING) {
        pos.kingSquare[us] = from;
        if (kind == MOVE_CASTLE) {
            int rookFrom, rookTo;
            castlingRookSquares(to, rookFrom, rookTo);
            const int rookCode = pos.board[rookTo];
            shiftPiece(pos, us, ROOK, rookTo, rookFrom);
            pos.openingScore +=
                pieceSquareOpening[rookCode][rookFrom] - pieceSquareOpening[rookCode][rookTo];
            pos.endgameScore +=
                pieceSquareEndgame[rookCode][rookFrom] - pieceSquareEndgame[rookCode][rookTo];
        }
    } else if (kind == MOVE_PROMOTION) {
        const int pawnCode = makePiece(us, PAWN);
        pos.pieces[type] ^= squareBit(from);
        pos.pieces[PAWN] ^= squareBit(from);
        pos.board[from] = pawnCode;
        pos.openingScore += pieceSquareOpening[pawnCode][to] - pieceSquareOpening[code][to];
        pos.endgameScore += pieceSquareEndgame[pawnCode][to] - pieceSquareEndgame[code][to];
    } else if (kind == MOVE_EN_PASSANT) {
        const int captured = to < from ? to + 8 : to - 8;
        const int capturedCode = makePiece(them, PAWN);
        pos.pieces[PAWN] ^= squareBit(captured);
        pos.colours[them] ^= squareBit(captured);
        pos.board[captured] = capturedCode;
        addScores(pos, capturedCode, captured);
    }

    if (undo.capturedType) {
        const int capturedCode = makePiece(them, undo.capturedType);
        pos.pieces[undo.capturedType] ^= squareBit(to);
        pos.colours[them] ^= squareBit(to);
        pos.board[to] = capturedCode;
        addScores(pos, capturedCode, to);
    } else {
        pos.board[to] = 0;
    }

    const int restored = pos.board[from];
    pos.openingScore += pieceSquareOpening[restored][from] - pieceSquareOpening[restored][to];
    pos.endgameScore += pieceSquareEndgame[restored][from] - pieceSquareEndgame[restored][to];
}

void makeNullMove(Position& pos, UndoInfo& undo) {
    undo.epSquare = pos.epSquare;
    recordKey(pos);
    ++pos.halfmoveClock;
    if (pos.epSquare != NO_SQUARE) {
        pos.key ^= epKeys[pos.epSquare];
        pos.epSquare = NO_SQUARE;
    }
    pos.sideToMove ^= 1;
    pos.key ^= sideKey;
}

void unmakeNullMove(Position& pos, const UndoInfo& undo) {
    --pos.historyCount;
    pos.epSquare = undo.epSquare;
    --pos.halfmoveClock;
    if (pos.epSquare != NO_SQUARE) pos.key ^= epKeys[pos.epSquare];
    pos.key ^= sideKey;
    pos.sideToMove ^= 1;
}
