#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end check of a build of the engine for another platform, through a pipe.

The engine command line starts the engine with a pipe as its standard input:
the plain program, or the program behind a runner (wine and a pipe host, an
emulator, a JavaScript harness). It is one string, split as a shell splits it.
The checks speak UCI to it with CRLF and LF line endings, search, send isready
and stop during a search, check go infinite (its answer waits for stop; the
end of input ends it) and quit. With --tools, the bench signature of that
tools command at the given depth (the bench's default when not given) must
equal the reference tools' one. With --reference-engine, searches ended by
their node and mate limits must print what the reference engine prints.
--timeout-scale multiplies every time limit, for runners that are slower than
the processor (emulators).
"""

import argparse
import os
import re
import selectors
import shlex
import subprocess
import sys
import time

BANNER_END = "\n> "
INFO_LINE = re.compile(r"^info depth (\d+) score cp -?\d+ nodes \d+ time \d+ nps \d+ pv (\S+ )*$")
BESTMOVE_LINE = re.compile(r"^bestmove [a-h][1-8][a-h][1-8][nbrq]?$")
# Keeps wine's own diagnostics out of the output when the command runs under
# it; every other runner ignores the variable.
RUNNER_ENVIRONMENT = dict(os.environ, WINEDEBUG="-all")


class Failure(Exception):
    pass


class Engine:
    def __init__(self, command):
        self.process = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=RUNNER_ENVIRONMENT,
            bufsize=0
        )
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.process.stdout, selectors.EVENT_READ)
        self.pending = ""

    def send(self, text):
        self.process.stdin.write(text.encode())
        self.process.stdin.flush()

    def read_until(self, marker, timeout):
        """Returns the output up to and including marker, within timeout seconds."""
        deadline = time.monotonic() + timeout
        while marker not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not self.selector.select(left):
                raise Failure(f"no {marker!r} within {timeout} s; got {self.pending!r}")
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                raise Failure(f"output ended before {marker!r}; got {self.pending!r}")
            self.pending += chunk.decode(errors="replace").replace("\r\n", "\n")
        end = self.pending.index(marker) + len(marker)
        text, self.pending = self.pending[:end], self.pending[end:]
        return text

    def read_line(self, timeout):
        return self.read_until("\n", timeout)[:-1]

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def expect(condition, message):
    if not condition:
        raise Failure(message)


def read_search(engine, timeout):
    """Reads info lines up to the bestmove line; returns (info lines, bestmove line)."""
    infos = []
    while True:
        line = engine.read_line(timeout)
        if line.startswith("bestmove"):
            return infos, line
        expect(INFO_LINE.match(line), f"malformed info line {line!r}")
        infos.append(line)


def expect_exit_status_zero(engine, scale):
    status = engine.process.wait(timeout=30 * scale)
    expect(status == 0, f"exit status {status}")


def start_infinite_search(engine, scale, position, depth):
    """After the banner, starts go infinite on the position and reads up to the
    end of the info line of the given depth."""
    engine.read_until(BANNER_END, 120 * scale)
    engine.send(f"{position}\ngo infinite\n")
    engine.read_until(f"info depth {depth} ", 10 * scale)
    engine.read_line(5 * scale)


def check_session(command, scale):
    engine = Engine(command)
    try:
        banner = engine.read_until(BANNER_END, 120 * scale)
        expect(banner.startswith("\nKorvane 3 QZ (64-bit) by Velloran\n"), f"banner {banner!r}")
        expect("compile by Dorvask [15-07-2011]\n\n> " in banner, f"banner {banner!r}")

        engine.send("uci\r\n")
        reply = engine.read_until("uciok\n", 10 * scale)
        expect(reply == "\nid name Korvane 3 QZ (64-bit)\n\nid author Velloran\nuciok\n",
               f"uci reply {reply!r}")
        engine.send("isready\n")
        expect(engine.read_line(10 * scale) == "readyok", "isready")

        engine.send("position startpos moves e2e4 e7e5 g1f3\r\n")
        engine.send("go depth 5\r\n")
        infos, best = read_search(engine, 60 * scale)
        expect([int(INFO_LINE.match(l).group(1)) for l in infos] == [1, 2, 3, 4, 5],
               f"info lines {infos}")
        expect(BESTMOVE_LINE.match(best), f"bestmove {best!r}")

        # The pipe poll: isready is answered and stop obeyed while the search runs.
        engine.send("go infinite\n")
        time.sleep(1.0)
        engine.send("isready\n")
        started = time.monotonic()
        line = engine.read_line(5 * scale)
        while line.startswith("info"):
            line = engine.read_line(5 * scale)
        expect(line == "readyok", f"expected readyok during the search, got {line!r}")
        expect(time.monotonic() - started < 2 * scale, "isready answered late")
        engine.send("stop\r\n")
        started = time.monotonic()
        _, best = read_search(engine, 5 * scale)
        expect(BESTMOVE_LINE.match(best), f"bestmove {best!r}")
        expect(time.monotonic() - started < 2 * scale, "stop obeyed late")

        engine.send("quit\n")
        expect_exit_status_zero(engine, scale)
    finally:
        engine.close()


def check_infinite(command, scale):
    """go infinite: the answer at the depth limit waits for stop, and the end of
    input during the search ends it with a bestmove line."""
    engine = Engine(command)
    try:
        # A mate in one reaches the last iteration at once.
        start_infinite_search(engine, scale, "position fen k7/8/1K6/8/8/8/8/7R w - - 0 1", 65)
        engine.send("isready\n")
        line = engine.read_line(5 * scale)
        expect(line == "readyok", f"expected readyok while the answer waits, got {line!r}")
        engine.send("stop\n")
        line = engine.read_line(5 * scale)
        expect(line == "bestmove h1h8", f"expected the held bestmove after stop, got {line!r}")
        engine.send("quit\n")
        expect_exit_status_zero(engine, scale)
    finally:
        engine.close()

    engine = Engine(command)
    try:
        start_infinite_search(engine, scale, "position startpos", 5)
        engine.process.stdin.close()
        started = time.monotonic()
        _, best = read_search(engine, 5 * scale)
        expect(BESTMOVE_LINE.match(best), f"bestmove {best!r}")
        expect(time.monotonic() - started < 2 * scale, "end of input obeyed late")
        expect_exit_status_zero(engine, scale)
    finally:
        engine.close()


# Searches that end by their node or mate limit, with a move restriction:
# their output repeats exactly on every build of the engine.
BOUNDED_SEARCHES = [
    ("position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     "go nodes 20000"),
    ("position startpos moves e2e4 e7e5 g1f3", "go searchmoves b8c6 g8f6 nodes 5000"),
    ("position fen r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1",
     "go mate 2"),
]


def bounded_search_output(command, scale):
    """The info lines, without time and nps, and the bestmove line of each
    bounded search, in a fresh engine."""
    engine = Engine(command)
    try:
        engine.read_until(BANNER_END, 120 * scale)
        output = []
        for position, go in BOUNDED_SEARCHES:
            engine.send(f"{position}\n{go}\n")
            infos, best = read_search(engine, 60 * scale)
            output += [re.sub(r" time \d+ nps \d+", "", line) for line in infos] + [best]
        engine.send("quit\n")
        expect_exit_status_zero(engine, scale)
        return output
    finally:
        engine.close()


def bench_total(command, depth, scale):
    arguments = command + ["bench"] + ([str(depth)] if depth is not None else [])
    output = subprocess.run(arguments, capture_output=True, text=True, timeout=1800 * scale,
                            env=RUNNER_ENVIRONMENT, check=True).stdout
    match = re.search(r"^bench nodes (\d+) ", output, re.MULTILINE)
    expect(match, f"no bench line in {output!r}")
    return int(match.group(1))


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", required=True, type=shlex.split, metavar='"COMMAND LINE"')
    parser.add_argument("--tools", type=shlex.split, metavar='"COMMAND LINE"')
    parser.add_argument("--reference-tools", metavar="KORVANE-TOOLS")
    parser.add_argument("--reference-engine", metavar="KORVANE")
    parser.add_argument("--bench-depth", type=int, metavar="N")
    parser.add_argument("--timeout-scale", type=float, default=1.0, metavar="X")
    arguments = parser.parse_args()
    if (arguments.tools is None) != (arguments.reference_tools is None):
        parser.error("--tools and --reference-tools go together")
    if arguments.bench_depth is not None and arguments.tools is None:
        parser.error("--bench-depth needs --tools")
    if not arguments.engine or arguments.tools == []:
        parser.error("a command line is empty")
    if arguments.timeout_scale <= 0:
        parser.error("--timeout-scale must be positive")
    return arguments


def main():
    arguments = parse_arguments()
    engine, scale = arguments.engine, arguments.timeout_scale
    name = shlex.join(engine)
    try:
        check_session(engine, scale)
        print(f"{name}: session ok")
        check_infinite(engine, scale)
        print(f"{name}: infinite search ok")
        if arguments.reference_engine:
            output = bounded_search_output(engine, scale)
            expect(output == bounded_search_output([arguments.reference_engine], 1.0),
                   f"node, mate and searchmoves limits give another search: {output}")
            print(f"{name}: node, mate and searchmoves limits search as the reference does")
        if arguments.tools:
            depth = arguments.bench_depth
            nodes = bench_total(arguments.tools, depth, scale)
            reference = bench_total([arguments.reference_tools], depth, 1.0)
            at_depth = f" at depth {depth}" if depth is not None else ""
            expect(nodes == reference,
                   f"bench signature{at_depth} differs: {nodes}, reference {reference}")
            print(f"{shlex.join(arguments.tools)}: bench{at_depth} {nodes} nodes, "
                  "the same as the reference")
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print(f"{name}: check FAILED: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
