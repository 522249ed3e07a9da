// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the board: player bars and clocks, status, move list,
// Korvane's figures, the evaluation bar, FEN and PGN fields.
import { formatClock } from "./chess-clock.js";
import { winningShare } from "./eval-graph.js";
import { formatCount, formatScore, numberedLine } from "./format.js";

const $ = (id) => document.getElementById(id);

// A text field shows the game's text unless the user is typing in it.
function setField(field, text) {
    if (document.activeElement !== field && field.value !== text) field.value = text;
}

export function createPanels() {
    let clockTimer = null;

    function playerName(state, colour) {
        if (state.mode === "analysis") return colour === "w" ? "White" : "Black";
        return colour === state.human ? "You" : "Korvane";
    }

    function players(state, bottomColour) {
        const topColour = bottomColour === "w" ? "b" : "w";
        const bars = [
            [$("player-top"), topColour],
            [$("player-bottom"), bottomColour],
        ];
        const update = () => {
            for (const [bar, colour] of bars) {
                bar.dataset.colour = colour;
                bar.querySelector(".player-name").textContent = playerName(state, colour);
                const clock = bar.querySelector(".clock");
                clock.hidden = !state.clock;
                if (!state.clock) continue;
                const left = state.clock.timeLeft(colour);
                clock.textContent = formatClock(left);
                clock.classList.toggle("running", state.clock.running === colour);
                clock.classList.toggle("low", left < 20000);
            }
        };
        update();
        clearInterval(clockTimer);
        if (state.clock) clockTimer = setInterval(update, 100);
    }

    function moves(record, currentPly, onSelect) {
        const span = (className, text) =>
            Object.assign(document.createElement("span"), { className, textContent: text });
        let number = Number(record.startFen.split(" ")[5]);
        const rows = [];
        let row = null;
        record.moves.forEach((move, index) => {
            if (!row) {
                row = document.createElement("li");
                row.append(span("move-number", `${number}.`));
                if (move.color === "b") row.append(span("move empty", "…"));
                rows.push(row);
            }
            const cell = document.createElement("button");
            cell.className = "move";
            cell.textContent = move.san;
            cell.classList.toggle("current", index + 1 === currentPly);
            cell.addEventListener("click", () => onSelect(index + 1));
            row.append(cell);
            if (move.color === "b") {
                number += 1;
                row = null;
            }
        });
        const list = $("moves");
        list.replaceChildren(...rows);
        // The current move kept in sight inside the list, the page left where it is.
        const current = list.querySelector(".current");
        if (!current) return;
        const top = current.offsetTop;
        if (top < list.scrollTop || top + current.offsetHeight > list.scrollTop + list.clientHeight) {
            list.scrollTop = top - list.clientHeight / 2;
        }
    }

    function info(record, search) {
        if (!search) {
            for (const id of ["an-score", "an-depth", "an-nodes", "an-nps"]) $(id).textContent = "–";
            $("an-pv").textContent = "";
            return;
        }
        const whiteToMove = record.fenAt(search.ply).split(" ")[1] === "w";
        const score = search.score === undefined ? undefined : whiteToMove ? search.score : -search.score;
        $("an-score").textContent = formatScore(score);
        $("an-depth").textContent = search.depth ?? "–";
        $("an-nodes").textContent = formatCount(search.nodes);
        $("an-nps").textContent = formatCount(search.nps);
        $("an-pv").textContent = numberedLine(record.fenAt(search.ply), record.sanOf(search.ply, search.pv));
    }

    // White's share fills the bar from White's side of the board.
    function evalBar(score, bottomColour) {
        const bar = $("eval-bar");
        bar.dataset.bottom = bottomColour;
        const share = score ? winningShare(score.cp) : 0;
        bar.querySelector(".eval-bar-white").style.height = `${50 + 50 * share}%`;
        bar.querySelector(".eval-bar-text").textContent = score ? formatScore(score.cp, 1) : "";
        bar.dataset.leader = score && score.cp < 0 ? "b" : "w";
    }

    return {
        players,
        moves,
        info,
        evalBar,
        status: (text) => ($("status").textContent = text),
        io(fen, pgn) {
            setField($("fen"), fen);
            setField($("pgn"), pgn);
        },
        controls({ analysing, scoring, mayAnalyse, mayTakeBack }) {
            const toggle = (id, on, label) => {
                const button = $(id);
                button.textContent = on ? "Stop" : label;
                button.setAttribute("aria-pressed", String(on));
                button.disabled = !on && !mayAnalyse;
            };
            toggle("analyse", analysing, "Analyse");
            toggle("score-game", scoring, "Score every move");
            $("take-back").disabled = !mayTakeBack;
        },
        notice(text) {
            $("notice").hidden = !text;
            $("notice").textContent = text ?? "";
        },
        engineState(name, text) {
            $("engine-status").dataset.state = name;
            $("engine-status").textContent = text;
        },
        download(name, text) {
            const link = document.createElement("a");
            link.href = URL.createObjectURL(new Blob([text], { type: "application/x-chess-pgn" }));
            link.download = name;
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 1000);
        },
    };
}
