// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a list of moves from a start position, with Korvane's score of
// each position it searched. Rules, legality and algebraic text are chess.js's.
import { Chess, DEFAULT_POSITION } from "chess.js";

export const START_FEN = DEFAULT_POSITION;

export const uciText = (move) => move.from + move.to + (move.promotion ?? "");

export class GameRecord {
    constructor(startFen = START_FEN, headers = {}) {
        this.startFen = new Chess(startFen).fen();
        this.headers = headers;
        this.moves = []; // chess.js moves, with their FEN before and after
        this.scores = []; // per ply: { cp (White's view), depth }
    }

    static fromPgn(text) {
        const chess = new Chess();
        chess.loadPgn(text);
        const headers = chess.getHeaders();
        const record = new GameRecord(headers.FEN ?? START_FEN, headers);
        for (const move of chess.history({ verbose: true })) record.moves.push(move);
        return record;
    }

    get length() {
        return this.moves.length;
    }

    fenAt(ply) {
        return ply === 0 ? this.startFen : this.moves[ply - 1].after;
    }

    // The position after ply moves, with the history that draws by
    // repetition need.
    chessAt(ply) {
        const chess = new Chess(this.startFen);
        for (const move of this.moves.slice(0, ply)) chess.move(move);
        return chess;
    }

    // Plays move (chess.js's notation) after ply moves, dropping the moves
    // that followed; the move played, or null when it is not legal.
    play(move, ply = this.length) {
        const chess = this.chessAt(ply);
        let played;
        try {
            played = chess.move(move);
        } catch {
            return null;
        }
        this.moves.length = ply;
        this.scores.length = Math.min(this.scores.length, ply + 1);
        this.moves.push(played);
        return played;
    }

    takeBack(count) {
        this.moves.length = Math.max(0, this.length - count);
        this.scores.length = Math.min(this.scores.length, this.length + 1);
    }

    // Korvane's score of the position after ply moves, from the side to move's
    // view as the engine gives it; a deeper search's score stays.
    setScore(ply, sideToMoveCp, depth) {
        const whiteToMove = this.fenAt(ply).split(" ")[1] === "w";
        const known = this.scores[ply];
        if (known && known.depth > depth) return;
        this.scores[ply] = { cp: whiteToMove ? sideToMoveCp : -sideToMoveCp, depth };
    }

    // The score of the last position up to ply that Korvane searched: a
    // search's score is also its expectation of the positions its line leads to.
    latestScore(ply) {
        for (let at = Math.min(ply, this.scores.length - 1); at >= 0; --at) {
            if (this.scores[at]) return this.scores[at];
        }
        return undefined;
    }

    // The engine's position command for the position after ply moves.
    positionCommand(ply) {
        const moves = this.moves.slice(0, ply).map(uciText);
        const start = this.startFen === START_FEN ? "startpos" : `fen ${this.startFen}`;
        return `position ${start}${moves.length ? ` moves ${moves.join(" ")}` : ""}`;
    }

    // The variation of an info line (coordinate text) in algebraic text,
    // from the position after ply moves; it stops at a move it cannot play.
    sanOf(ply, uciMoves) {
        const chess = new Chess(this.fenAt(ply));
        const san = [];
        for (const text of uciMoves) {
            try {
                san.push(
                    chess.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] }).san,
                );
            } catch {
                break;
            }
        }
        return san;
    }

    pgn(result) {
        const chess = new Chess(this.startFen);
        for (const [key, value] of Object.entries(this.headers)) {
            if (value !== null && !["FEN", "SetUp", "Result"].includes(key)) chess.setHeader(key, value);
        }
        if (this.startFen !== START_FEN) {
            chess.setHeader("SetUp", "1");
            chess.setHeader("FEN", this.startFen);
        }
        for (const move of this.moves) chess.move(move);
        chess.setHeader("Result", result);
        return chess.pgn();
    }
}
