// SPDX-License-Identifier: GPL-3.0-or-later
// The board: cm-chessboard with drag or click-click input of legal moves,
// the legal targets marked, a promotion choice, and the last move shown.
import { BORDER_TYPE, COLOR, Chessboard, INPUT_EVENT_TYPE } from "cm-chessboard/src/Chessboard.js";
import { MARKER_TYPE, Markers } from "cm-chessboard/src/extensions/markers/Markers.js";
import {
    PROMOTION_DIALOG_RESULT_TYPE,
    PromotionDialog,
} from "cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js";

const LAST_MOVE = { class: "marker-last-move", slice: "markerSquare" };
const CHECK = { class: "marker-check", slice: "markerCircleFilled" };

// legalMoves(square): the chess.js moves that may be played from square now
// (none when it is not the user's turn); onMove({ from, to, promotion }).
export function createBoardView(element, { legalMoves, onMove }) {
    const board = new Chessboard(element, {
        assetsUrl: "assets/",
        style: {
            cssClass: "korvane",
            borderType: BORDER_TYPE.none,
            showCoordinates: true,
            animationDuration: 180,
        },
        extensions: [
            { class: Markers, props: { autoMarkers: MARKER_TYPE.frame } },
            { class: PromotionDialog },
        ],
    });

    board.enableMoveInput((event) => {
        switch (event.type) {
            case INPUT_EVENT_TYPE.moveInputStarted: {
                const moves = legalMoves(event.squareFrom);
                board.addLegalMovesMarkers(moves);
                return moves.length > 0;
            }
            case INPUT_EVENT_TYPE.validateMoveInput: {
                board.removeLegalMovesMarkers();
                const moves = legalMoves(event.squareFrom).filter((move) => move.to === event.squareTo);
                if (moves.length === 0) return false;
                // The board moves the piece itself once this returns; the
                // game's position follows after that.
                if (!moves[0].promotion) {
                    queueMicrotask(() => onMove({ from: event.squareFrom, to: event.squareTo }));
                    return true;
                }
                const colour = moves[0].color === "w" ? COLOR.white : COLOR.black;
                board.showPromotionDialog(event.squareTo, colour, (result) => {
                    if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
                        onMove({
                            from: event.squareFrom,
                            to: event.squareTo,
                            promotion: result.piece.charAt(1),
                        });
                    } else {
                        view.refresh(); // the pawn goes back
                    }
                });
                return true;
            }
            case INPUT_EVENT_TYPE.moveInputCanceled:
            case INPUT_EVENT_TYPE.moveInputFinished:
                board.removeLegalMovesMarkers();
                return true;
            default:
                return true;
        }
    });

    let shown = { fen: null, lastMove: null, check: null };
    const view = {
        board,
        // Shows a position; lastMove { from, to } and check (a king's square) are marked.
        show(fen, lastMove = null, check = null, animated = true) {
            shown = { fen, lastMove, check };
            board.removeMarkers(LAST_MOVE);
            board.removeMarkers(CHECK);
            if (lastMove) {
                board.addMarker(LAST_MOVE, lastMove.from);
                board.addMarker(LAST_MOVE, lastMove.to);
            }
            if (check) board.addMarker(CHECK, check);
            return board.setPosition(fen, animated);
        },
        // After a move input that was not played (a promotion not chosen).
        refresh() {
            const { fen, lastMove, check } = shown;
            return view.show(fen, lastMove, check, false);
        },
        flip() {
            const next = board.getOrientation() === COLOR.white ? COLOR.black : COLOR.white;
            return board.setOrientation(next, true);
        },
        orient(colour) {
            return board.setOrientation(colour === "b" ? COLOR.black : COLOR.white);
        },
        orientation: () => (board.getOrientation() === COLOR.white ? "w" : "b"),
    };
    return view;
}
