// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a game against Korvane or an analysis board, the engine in its
// worker, and the panels that show the game and Korvane's view of it.
import "./style.css";

import { createBoardView } from "./board-view.js";
import { ChessClock } from "./chess-clock.js";
import { EngineClient } from "./engine-client.js";
import { createEvalGraph } from "./eval-graph.js";
import { GameRecord } from "./game-record.js";
import { ensureIsolation } from "./isolation.js";
import { createPanels } from "./panels.js";

const state = {
    record: new GameRecord(),
    ply: 0, // the position shown
    mode: "play", // or "analysis": nobody plays, both sides move by hand
    human: "w",
    control: { perMoveMs: 1000 },
    clock: null,
    result: null, // { result: "1-0", reason } once the game is over
    thinking: false, // Korvane searches its move
    analysing: false,
    scoring: false, // Korvane scores every position of the game in turn
    info: null, // the last info line shown, with the ply it belongs to
    generation: 0, // bumped whenever the game changes under a running search
};

// The time for each position when Korvane scores the whole game.
const SCORE_MOVETIME_MS = 300;
const MATE_SCORE = 32767;

const $ = (id) => document.getElementById(id);
const panels = createPanels();
let engine = null;

const board = createBoardView($("board"), {
    legalMoves: (square) =>
        mayMove() ? state.record.chessAt(state.ply).moves({ square, verbose: true }) : [],
    onMove: (move) => userMove(move),
});
const drawGraph = createEvalGraph($("graph"), (ply) => show(ply));

const opponentToMove = () =>
    state.mode === "play" &&
    !state.result &&
    state.record.chessAt(state.record.length).turn() !== state.human;

// The user may move on the board now: their turn at the end of a game, or
// anywhere on the analysis board.
function mayMove() {
    if (state.mode === "analysis") return true;
    return !state.result && !state.thinking && state.ply === state.record.length && !opponentToMove();
}

function userMove(move) {
    if (state.result?.reason === "from the PGN") state.result = null;
    const played = state.record.play(move, state.ply);
    if (!played) return render();
    state.clock?.moved();
    state.generation += 1;
    afterMove();
}

// Ends the game where the rules end it, starts the next search.
function afterMove() {
    state.ply = state.record.length;
    judge();
    render();
    if (state.analysing) analyse();
    else if (opponentToMove()) korvaneMove();
    else if (state.mode === "play" && !state.result && state.record.length > 0)
        state.clock?.start(state.human);
}

function judge() {
    if (state.result?.reason === "on time" || state.result?.reason === "from the PGN") return;
    const chess = state.record.chessAt(state.record.length);
    state.result = null;
    if (chess.isCheckmate()) {
        state.result = { result: chess.turn() === "w" ? "0-1" : "1-0", reason: "checkmate" };
    } else if (chess.isDraw()) {
        const reason = chess.isStalemate()
            ? "stalemate"
            : chess.isThreefoldRepetition()
              ? "threefold repetition"
              : chess.isInsufficientMaterial()
                ? "insufficient material"
                : "fifty-move rule";
        state.result = { result: "1/2-1/2", reason };
    }
    if (state.result) state.clock?.pause();
}

function goCommand(colour) {
    const { clock, control } = state;
    if (!clock) return `go movetime ${control.perMoveMs}`;
    const inc = control.incrementMs;
    const left = (side) => Math.round(clock.timeLeft(side));
    return `go wtime ${left("w")} btime ${left("b")} winc ${inc} binc ${inc}`;
}

async function korvaneMove() {
    if (!engine) return;
    const generation = state.generation;
    const ply = state.record.length;
    const colour = state.record.chessAt(ply).turn();
    state.thinking = true;
    render();
    if (ply > 0) state.clock?.start(colour);
    const best = await engine.search(state.record.positionCommand(ply), goCommand(colour), (info) =>
        engineInfo(ply, info),
    );
    if (best === null || generation !== state.generation) return;
    state.thinking = false;
    const played =
        best !== "0000" &&
        state.record.play({ from: best.slice(0, 2), to: best.slice(2, 4), promotion: best[4] });
    if (!played) {
        panels.status(`Korvane answered ${best}, which is not a legal move here.`);
        return;
    }
    state.clock?.moved();
    state.generation += 1;
    afterMove();
}

function engineInfo(ply, info) {
    if (info.score !== undefined && info.depth !== undefined)
        state.record.setScore(ply, info.score, info.depth);
    state.info = { ply, ...info };
    panels.info(state.record, state.info);
    panels.evalBar(state.record.latestScore(state.ply), board.orientation());
    drawGraph(state.record.scores, state.record.length, state.ply);
}

// An infinite search of the shown position, until stopped or superseded; a
// position without a move has nothing to search.
function analyse() {
    if (!engine) return;
    const ply = state.ply;
    if (state.record.chessAt(ply).moves().length === 0) {
        engine.supersede();
        state.info = null;
        panels.info(state.record, null);
        return;
    }
    engine.search(state.record.positionCommand(ply), "go infinite", (info) => engineInfo(ply, info));
}

function toggleAnalysis() {
    state.scoring = false;
    if (state.analysing) {
        state.analysing = false;
        engine?.stop();
    } else if (mayAnalyse()) {
        state.analysing = true;
        analyse();
    }
    render();
}

// A short search of every position of the game for the graph, in turn, until
// the game changes or the user stops it; an end of the game scores itself.
async function scoreGame() {
    if (state.scoring) {
        state.scoring = false;
        engine?.supersede();
        return render();
    }
    if (!mayAnalyse()) return;
    state.analysing = false;
    state.scoring = true;
    render();
    const { record, generation } = state;
    for (let ply = 0; ply <= record.length && state.scoring && generation === state.generation; ++ply) {
        const chess = record.chessAt(ply);
        if (chess.moves().length === 0) {
            record.setScore(ply, chess.isCheckmate() ? -MATE_SCORE : 0, Infinity);
            continue;
        }
        const go = `go movetime ${SCORE_MOVETIME_MS}`;
        const best = await engine.search(record.positionCommand(ply), go, (info) => engineInfo(ply, info));
        if (best === null) break;
    }
    if (generation === state.generation) state.scoring = false;
    render();
}

// One engine, one search: no analysis while Korvane plays a game.
const mayAnalyse = () => engine?.ready && (state.mode === "analysis" || state.result !== null);

function stopSearches() {
    state.generation += 1;
    state.thinking = false;
    state.scoring = false;
    engine?.supersede();
}

function readControl() {
    const [kind, first, second] = $("time-control")
        .value.split(":")
        .map((part, i) => (i ? Number(part) : part));
    return kind === "move" ? { perMoveMs: first } : { baseMs: first, incrementMs: second };
}

function startGame(record) {
    state.record = record;
    state.info = null;
    state.result = null;
    restartPlay();
}

// Searches and clocks start over on the game as it stands.
function restartPlay() {
    stopSearches();
    state.clock?.pause();
    state.control = readControl();
    state.clock = newClock();
    afterMove();
}

function newGame() {
    takeRoles();
    engine?.send("ucinewgame");
    startGame(new GameRecord());
}

// Who plays, from the side chosen: the user against Korvane, or nobody.
function takeRoles() {
    const side = $("side").value;
    state.mode = side === "analysis" ? "analysis" : "play";
    state.human = side === "b" ? "b" : "w";
    if (state.mode === "play") {
        state.analysing = false;
        board.orient(state.human);
    }
}

// A side chosen during a game takes effect at once, on the same moves: Korvane
// takes over the other side, or leaves the board to analysis. A clock starts
// afresh.
function changeSides() {
    takeRoles();
    restartPlay();
}

function newClock() {
    if (state.mode !== "play" || !state.control.baseMs) return null;
    return new ChessClock(state.control.baseMs, state.control.incrementMs, flagFell);
}

function flagFell(colour) {
    stopSearches();
    state.result = { result: colour === "w" ? "0-1" : "1-0", reason: "on time" };
    render();
}

// Takes back moves until it is the user's turn again, one of their moves at
// least; on the analysis board, the last move.
function takeBack() {
    const record = state.record;
    let count = 1;
    if (state.mode === "play" && !state.thinking && record.chessAt(record.length).turn() === state.human)
        count = 2;
    if (record.length < count) return;
    stopSearches();
    record.takeBack(count);
    state.result = null;
    state.info = null;
    afterMove();
}

function show(ply) {
    const next = Math.max(0, Math.min(state.record.length, ply));
    if (next === state.ply) return;
    state.ply = next;
    render();
    if (state.analysing) analyse();
}

function loadFen(fen) {
    let record;
    try {
        record = new GameRecord(fen.trim());
    } catch (error) {
        return panels.notice(`That FEN cannot be read: ${error.message}`);
    }
    panels.notice(null);
    startGame(record);
}

function loadPgn(text) {
    let record;
    try {
        record = GameRecord.fromPgn(text);
    } catch (error) {
        return panels.notice(`That PGN cannot be read: ${error.message}`);
    }
    panels.notice(null);
    startGame(record);
    const result = record.headers.Result;
    if (!state.result && result && result !== "*") {
        stopSearches();
        state.result = { result, reason: "from the PGN" };
        render();
    }
}

function render() {
    const { record, ply } = state;
    const chess = record.chessAt(ply);
    const last = ply > 0 ? record.moves[ply - 1] : null;
    const check = chess.inCheck() ? chess.findPiece({ type: "k", color: chess.turn() })[0] : null;
    board.show(record.fenAt(ply), last, check);
    panels.players(state, board.orientation());
    panels.status(statusText(chess));
    panels.moves(record, ply, show);
    panels.io(record.fenAt(ply), record.pgn(state.result?.result ?? "*"));
    panels.evalBar(record.latestScore(ply), board.orientation());
    panels.info(record, state.info);
    panels.controls({
        analysing: state.analysing,
        scoring: state.scoring,
        mayAnalyse: mayAnalyse(),
        mayTakeBack: record.length > 0,
    });
    drawGraph(record.scores, record.length, ply);
}

function statusText(chess) {
    const earlier = state.ply !== state.record.length ? "Viewing an earlier position." : "";
    if (state.result) {
        const winner = { "1-0": "White wins", "0-1": "Black wins", "1/2-1/2": "Draw" }[state.result.result];
        return `${winner ?? state.result.result}: ${state.result.reason}. ${earlier}`;
    }
    if (earlier) return earlier;
    if (state.mode === "analysis") return `${chess.turn() === "w" ? "White" : "Black"} to move.`;
    if (state.thinking) return "Korvane is thinking…";
    return "Your move.";
}

function bindControls() {
    $("side").addEventListener("change", () => {
        // The time matters only when Korvane plays.
        $("time-control").disabled = $("side").value === "analysis";
        changeSides();
    });
    $("new-game").addEventListener("click", newGame);
    $("take-back").addEventListener("click", takeBack);
    $("flip").addEventListener("click", () => board.flip().then(render));
    $("analyse").addEventListener("click", toggleAnalysis);
    $("score-game").addEventListener("click", scoreGame);
    $("nav-first").addEventListener("click", () => show(0));
    $("nav-back").addEventListener("click", () => show(state.ply - 1));
    $("nav-forward").addEventListener("click", () => show(state.ply + 1));
    $("nav-last").addEventListener("click", () => show(state.record.length));
    $("load-fen").addEventListener("click", () => loadFen($("fen").value));
    $("fen").addEventListener("keydown", (event) => event.key === "Enter" && loadFen($("fen").value));
    $("load-pgn").addEventListener("click", () => loadPgn($("pgn").value));
    $("copy-pgn").addEventListener("click", () => navigator.clipboard?.writeText($("pgn").value));
    $("download-pgn").addEventListener("click", () => panels.download("korvane.pgn", $("pgn").value));
    document.addEventListener("keydown", (event) => {
        if (event.target.closest("input, textarea, select")) return;
        const moves = { ArrowLeft: -1, ArrowRight: 1 };
        if (event.key in moves) show(state.ply + moves[event.key]);
        else if (event.key === "Home") show(0);
        else if (event.key === "End") show(state.record.length);
        else if (event.key === "f") $("flip").click();
        else return;
        event.preventDefault();
    });
}

async function startEngine() {
    if (!(await ensureIsolation())) {
        panels.engineState("unavailable", "Engine unavailable");
        panels.notice(
            "Korvane needs a cross-origin isolated page for its input queue (shared memory). " +
                "Open the page over https or on localhost, where its service worker isolates it, " +
                "or from a server that sends the isolation headers (tools/serve-web.mjs does).",
        );
        return;
    }
    engine = new EngineClient("korvane-worker.js", {
        onReady: () => {
            panels.engineState("ready", "Korvane ready");
            render();
            if (opponentToMove() && !state.thinking) korvaneMove();
        },
        onExit: () => {
            panels.engineState("loading", "Engine restarting…");
            state.thinking = false;
            state.analysing = false;
            state.generation += 1;
            render();
        },
    });
    window.korvane.send = (line) => engine.send(line);
    window.korvane.lines = engine.lines;
}

// For automated tests: the engine's text interface and the game on the board.
window.korvane = {
    send: () => console.warn("Korvane's engine is not running"),
    lines: [],
    get fen() {
        return state.record.fenAt(state.record.length);
    },
    get moves() {
        return state.record.moves.map((move) => move.lan);
    },
};

bindControls();
render();
startEngine();
