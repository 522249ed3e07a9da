#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the engine under valgrind's memcheck through a pipe for a short UCI
session: searches to small depths, isready and stop during a timed search
(which the input poll reads and which abandons the search), a refused FEN and
a broken move list, then quit.

Fails (exit status 1) on any invalid read or write, use of an uninitialised
value, or leak. Blocks still reachable at exit are not leaks: what start-up
allocates is kept until the process ends, and quit ends the process from
inside the command that read it. The search context's block is suppressed in
tools/valgrind.supp (see there); the suppression needs a build without
link-time optimisation, which would inline the function it names:
  cmake -S . -B build-memcheck -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_LTO=OFF
  cmake --build build-memcheck --target korvane
"""

import argparse
import os
import select
import subprocess
import sys
import time

VALGRIND_ERROR_STATUS = 99
TIMEOUT_S = 120

SESSION = [
    ("uci", "uciok"),
    ("isready", "readyok"),
    ("position startpos moves e2e4 e7e5 g1f3 b8c6", None),
    ("go depth 3", "bestmove"),
    ("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", None),
    ("go depth 2", "bestmove"),
    ("position fen 8/8/9/8 w - - 0 1", None),
    ("position startpos moves e2e4 e7e5 e1e2x9 g1f3", None),
    ("go wtime 100 btime 100", "bestmove"),
    ("go infinite", None),
    ("isready", "readyok"),
    ("stop", "bestmove"),
    ("ucinewgame", None),
    ("isready", "readyok"),
]


def read_until(process, pending, word, deadline):
    fd = process.stdout.fileno()
    while True:
        lines = pending[0].split(b"\n")
        for i, line in enumerate(lines[:-1]):
            if line.decode(errors="replace").split(" ")[0] == word:
                pending[0] = b"\n".join(lines[i + 1 :])
                return
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit(f"memcheck: no {word} in time")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            chunk = os.read(fd, 65536)
            if not chunk:
                sys.exit(f"memcheck: the engine ended before {word}")
            pending[0] += chunk


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", default="build-memcheck/korvane")
    options = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    command = [
        "valgrind",
        "--tool=memcheck",
        f"--error-exitcode={VALGRIND_ERROR_STATUS}",
        "--leak-check=full",
        "--errors-for-leak-kinds=definite,indirect,possible",
        "--show-leak-kinds=definite,indirect,possible",
        f"--suppressions={os.path.join(here, 'valgrind.supp')}",
        options.engine,
    ]
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    deadline = time.monotonic() + TIMEOUT_S
    pending = [b""]
    for line, reply in SESSION:
        process.stdin.write((line + "\n").encode())
        if reply:
            read_until(process, pending, reply, deadline)
    process.stdin.write(b"quit\n")
    status = process.wait(timeout=TIMEOUT_S)
    if status != 0:
        print(f"memcheck: exit status {status}", file=sys.stderr)
        return 1
    print("memcheck: no errors, no leaks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
