#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Soak test: the engine plays itself, two processes driven through pipes as a
match runner drives them, under a real clock that this script keeps.

Every game starts from the start position and a few random opening moves (so
that the games differ), then the engines play until mate, stalemate, the
fifty-move rule, threefold repetition or the move cap. Every bestmove is
checked against the legal moves that `korvane-tools moves` lists.

Reported: games and their ends, engine moves, illegal moves, crashes (an
engine that exits, writes to standard error, or gives no bestmove in time),
time overruns (a move that takes longer than the engine's own budget for it
plus the margin) and losses on time. The exit status is 1 when any of these
is not zero, else 0.
"""

import argparse
import collections
import os
import random
import select
import subprocess
import sys
import tempfile
import time

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

# The engine keeps 50 ms of every clock back for the pipes and the operating
# system, so a move can end up to 50 ms after its budget without ever losing on
# time; beyond that the budget no longer protects the clock.
DEFAULT_MARGIN_MS = 50

# How long past its budget a move may take before the engine counts as hung.
HANG_MS = 10000


class EngineDied(Exception):
    pass


class Engine:
    """One engine process with its standard streams on pipes."""

    def __init__(self, path, errors):
        self.process = subprocess.Popen(
            [path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors, bufsize=0
        )
        self.pending = b""
        self.read_until(b"\n> ", time.monotonic() + HANG_MS / 1000)
        self.send("uci")
        self.read_line_starting("uciok", time.monotonic() + HANG_MS / 1000)

    def send(self, line):
        try:
            self.process.stdin.write((line + "\n").encode())
        except BrokenPipeError as error:
            raise EngineDied("its input is closed") from error

    def read_until(self, marker, deadline):
        """The output up to and including marker; EngineDied if it does not come in time."""
        fd = self.process.stdout.fileno()
        while marker not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise EngineDied("no answer in time")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise EngineDied("its output ended")
                self.pending += chunk
        end = self.pending.index(marker) + len(marker)
        text, self.pending = self.pending[:end], self.pending[end:]
        return text.decode(errors="replace")

    def read_line_starting(self, word, deadline):
        while True:
            line = self.read_until(b"\n", deadline).rstrip("\n")
            if line.split(" ")[0] == word:
                return line

    def quit(self):
        """Ends the engine with quit; its exit status, or None when it had to be killed."""
        try:
            self.send("quit")
            return self.process.wait(timeout=HANG_MS / 1000)
        except (EngineDied, subprocess.TimeoutExpired):
            self.kill()
            return None

    def kill(self):
        self.process.kill()
        self.process.wait()


class Tools:
    """The answers of korvane-tools about positions."""

    def __init__(self, path):
        self.path = path

    def run(self, *arguments):
        done = subprocess.run(
            [self.path, *arguments], capture_output=True, text=True, check=False
        )
        if done.returncode != 0:
            sys.exit(f"soak: korvane-tools {' '.join(arguments)}: {done.stderr.strip()}")
        return done.stdout.strip()

    def legal_moves(self, fen):
        return self.run("moves", fen).split()

    def after(self, fen, move):
        return self.run("fen", fen, move)

    def gives_mate(self, fen, move):
        return self.run("san", fen, move).endswith("#")


def time_budget_ms(clock, increment):
    """The engine's budget for a move: a thirtieth of the clock plus the
    increment, less 50 ms, and never more than the clock and increment less
    50 ms; never below 0."""
    share = max((clock + 30 * increment) // 30 - 50, 0)
    return max(min(share, clock + increment - 50), 0)


class Tally:
    def __init__(self):
        self.games = 0
        self.ends = collections.Counter()
        self.moves = 0
        self.illegal = 0
        self.crashes = 0
        self.overruns = 0
        self.time_losses = 0
        self.largest_excess_ms = None  # over a move's budget
        self.problems = []

    def failed(self):
        return self.illegal or self.crashes or self.overruns or self.time_losses


def repetition_key(fen):
    """Placement, side to move, castling rights and en-passant square."""
    return " ".join(fen.split(" ")[:4])


def play_game(number, engines, tools, options, rng, tally):
    """Plays one game; returns how it ended."""
    fen = previous_fen = START_FEN
    moves = []
    legal = tools.legal_moves(fen)
    for _ in range(options.random_plies):
        if not legal:
            break
        move = rng.choice(legal)
        moves.append(move)
        previous_fen, fen = fen, tools.after(fen, move)
        legal = tools.legal_moves(fen)
    seen = collections.Counter([repetition_key(fen)])
    clock = [options.base_ms, options.base_ms]
    increment = options.inc_ms
    for engine in engines:
        engine.send("ucinewgame")
        engine.send("isready")
        engine.read_line_starting("readyok", time.monotonic() + HANG_MS / 1000)

    while True:
        side = 0 if fen.split(" ")[1] == "w" else 1
        if not legal:
            return "mate" if moves and tools.gives_mate(previous_fen, moves[-1]) else "stalemate"
        # The engine's own halfmove clock, which castling resets as well.
        if int(fen.split(" ")[4]) >= 100:
            return "fifty moves"
        if seen[repetition_key(fen)] >= 3:
            return "threefold repetition"
        if len(moves) >= options.max_plies:
            return "move cap"

        engine = engines[side]
        budget = time_budget_ms(clock[side], increment)
        engine.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
        sent = time.monotonic()
        engine.send(f"go wtime {clock[0]} btime {clock[1]} winc {increment} binc {increment}")
        reply = engine.read_line_starting("bestmove", sent + (budget + HANG_MS) / 1000)
        elapsed_ms = int((time.monotonic() - sent) * 1000)
        tally.moves += 1

        excess = elapsed_ms - budget
        if tally.largest_excess_ms is None or excess > tally.largest_excess_ms:
            tally.largest_excess_ms = excess
        if excess > options.margin_ms:
            tally.overruns += 1
            tally.problems.append(
                f"game {number} ply {len(moves) + 1}: {elapsed_ms} ms for a budget of {budget} ms"
            )
        clock[side] -= elapsed_ms
        if clock[side] < 0:
            tally.time_losses += 1
            tally.problems.append(f"game {number} ply {len(moves) + 1}: lost on time")
            return "loss on time"
        clock[side] += increment

        words = reply.split(" ")
        move = words[1] if len(words) > 1 else ""
        if move not in legal:
            tally.illegal += 1
            tally.problems.append(f"game {number}: illegal {reply!r} in {fen}")
            return "illegal move"
        moves.append(move)
        previous_fen, fen = fen, tools.after(fen, move)
        legal = tools.legal_moves(fen)
        seen[repetition_key(fen)] += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", default="build/korvane")
    parser.add_argument("--tools", default="build/korvane-tools")
    parser.add_argument("--games", type=int, default=20)
    parser.add_argument("--base-ms", type=int, default=3000, help="clock at the start")
    parser.add_argument("--inc-ms", type=int, default=30, help="increment per move")
    parser.add_argument("--max-plies", type=int, default=300, help="move cap, in plies")
    parser.add_argument("--random-plies", type=int, default=4, help="random opening plies")
    parser.add_argument("--margin-ms", type=int, default=DEFAULT_MARGIN_MS)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()

    tools = Tools(options.tools)
    rng = random.Random(options.seed)
    tally = Tally()
    with tempfile.TemporaryFile() as errors:
        engines = [Engine(options.engine, errors), Engine(options.engine, errors)]
        for number in range(1, options.games + 1):
            try:
                end = play_game(number, engines, tools, options, rng, tally)
            except EngineDied as died:
                end = "crash"
                tally.crashes += 1
                tally.problems.append(f"game {number}: an engine died: {died}")
                for i, engine in enumerate(engines):
                    engine.kill()
                    engines[i] = Engine(options.engine, errors)
            tally.games += 1
            tally.ends[end] += 1
            print(f"game {number}: {end}", flush=True)
        for engine in engines:
            if engine.quit() != 0:
                tally.crashes += 1
                tally.problems.append("an engine did not end with status 0 at quit")
        errors.seek(0)
        error_text = errors.read().decode(errors="replace")
        if error_text:
            tally.crashes += 1
            tally.problems.append("standard error:\n" + error_text)

    ends = ", ".join(f"{end} {count}" for end, count in sorted(tally.ends.items()))
    print(f"games {tally.games} ({ends})")
    print(f"moves {tally.moves}")
    print(f"illegal moves {tally.illegal}")
    print(f"crashes {tally.crashes}")
    print(
        f"time overruns {tally.overruns} (margin {options.margin_ms} ms;"
        f" largest excess over a budget {tally.largest_excess_ms} ms)"
    )
    print(f"losses on time {tally.time_losses}")
    for problem in tally.problems:
        print(problem)
    return 1 if tally.failed() else 0


if __name__ == "__main__":
    sys.exit(main())
