#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Nodes per second of Korvane against Debian's GNU Chess and Glaurung.

Every engine searches each bench position for the same time, one engine after
the other (the order rotates from position to position so that none always
goes first), single-threaded and without its own book. Prints each engine's
nodes per second per position, the median per engine, and Korvane's median
over that of the fastest peer.

Usage: tools/compare-peers.py <korvane> <korvane-tools> [--movetime MS]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys

GAMES_DIRECTORY = "/usr/games"


class Engine:
    def __init__(self, name, command, options):
        self.name = name
        self.process = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")
        for option, value in options:
            self.send(f"setoption name {option} value {value}")
        self.send("isready")
        self.wait_for("readyok")

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def lines(self):
        for line in self.process.stdout:
            yield line.strip()
        raise RuntimeError(f"{self.name} ended unexpectedly")

    def wait_for(self, word):
        for line in self.lines():
            # Korvane's first reply follows its prompt on the same line.
            if line.split()[-1:] == [word]:
                return

    def nodes_per_second(self, fen, movetime):
        """Searches the position and returns nodes / seconds from its last
        report that gives both figures, or None when it gave none."""
        self.send("ucinewgame")
        self.send(f"position fen {fen}")
        self.send("isready")
        self.wait_for("readyok")
        self.send(f"go movetime {movetime}")
        last = None
        for line in self.lines():
            words = line.split()
            if words[:1] == ["bestmove"]:
                break
            if "info" not in words:
                continue
            figures = {}
            for key in ("nodes", "time"):
                if key in words[:-1]:
                    value = words[words.index(key) + 1]
                    if value.isdigit():
                        figures[key] = int(value)
            if len(figures) == 2 and figures["time"] > 0:
                last = figures
        if last is None:
            return None
        return last["nodes"] * 1000 / last["time"]

    def close(self):
        try:
            self.send("quit")
            self.process.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


def find_program(name):
    found = shutil.which(name)
    if found:
        return found
    candidate = os.path.join(GAMES_DIRECTORY, name)
    return candidate if os.access(candidate, os.X_OK) else None


def bench_positions(tools):
    """The FENs of the bench, from the end of its per-position lines."""
    output = subprocess.run([tools, "bench", "1"], check=True, capture_output=True,
                            text=True).stdout
    fens = []
    for line in output.splitlines():
        words = line.split()
        if len(words) >= 12 and words[1] == "nodes" and words[5] == "bestmove":
            fens.append(" ".join(words[-6:]))
    return fens


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("korvane")
    parser.add_argument("korvane_tools")
    parser.add_argument("--movetime", type=int, default=1000,
                        help="milliseconds per position and engine (default 1000)")
    args = parser.parse_args()

    fens = bench_positions(args.korvane_tools)
    if len(fens) < 20:
        sys.exit(f"the bench gave {len(fens)} positions, fewer than 20")

    entries = [("korvane", [args.korvane], [])]
    peers = [
        ("gnuchess", "gnuchess", ["--uci"], [("OwnBook", "false"), ("Ponder", "false")]),
        ("glaurung", "glaurung", [],
         [("Threads", "1"), ("OwnBook", "false"), ("Ponder", "false")]),
    ]
    for name, program, arguments, options in peers:
        path = find_program(program)
        if path is None:
            print(f"{name}: not found on the path or in {GAMES_DIRECTORY} "
                  f"(Debian package {program}); left out", file=sys.stderr)
            continue
        entries.append((name, [path] + arguments, options))
    if len(entries) == 1:
        sys.exit("no peer engine found: install gnuchess or glaurung")

    engines = [Engine(name, command, options) for name, command, options in entries]
    rates = {engine.name: [] for engine in engines}
    names = [engine.name for engine in engines]
    print(f"{len(fens)} positions, {args.movetime} ms each; nodes per second")
    print("pos " + "".join(f"{name:>12}" for name in names))
    try:
        for index, fen in enumerate(fens):
            shift = index % len(engines)
            row = {}
            for engine in engines[shift:] + engines[:shift]:
                row[engine.name] = engine.nodes_per_second(fen, args.movetime)
            cells = []
            for name in names:
                if row[name] is not None:
                    rates[name].append(row[name])
                cells.append(f"{row[name]:12.0f}" if row[name] is not None else f"{'-':>12}")
            print(f"{index + 1:3} " + "".join(cells), flush=True)
    finally:
        for engine in engines:
            engine.close()

    medians = {name: statistics.median(values) for name, values in rates.items() if values}
    print("median " + "".join(f"{name} {medians.get(name, 0):.0f}  " for name in names))
    peer_names = [name for name in names[1:] if name in medians]
    if "korvane" not in medians or not peer_names:
        sys.exit("not enough figures for a ratio")
    fastest = max(peer_names, key=lambda name: medians[name])
    print(f"korvane / {fastest} (fastest peer): {medians['korvane'] / medians[fastest]:.2f}")


if __name__ == "__main__":
    main()
