#!/usr/bin/env python3
"""End-to-end check of the Windows build under wine, through a Windows pipe.

usage: check_windows_build.py <windows-build-dir> <linux-korvane-tools>

Starts korvane.exe behind korvane-pipe-host.exe (so that its standard input is
a real Windows pipe), speaks UCI to it with CRLF and LF line endings, checks
go infinite (its answer waits for stop; the end of input ends it), and
compares the bench signature of korvane-tools.exe with the Linux build's.
"""

import os
import re
import selectors
import subprocess
import sys
import time

BANNER_END = "\n> "
INFO_LINE = re.compile(r"^info depth (\d+) score cp -?\d+ nodes \d+ time \d+ nps \d+ pv (\S+ )*$")
BESTMOVE_LINE = re.compile(r"^bestmove [a-h][1-8][a-h][1-8][nbrq]?$")


class Failure(Exception):
    pass


class Engine:
    def __init__(self, command):
        env = dict(os.environ, WINEDEBUG="-all")
        self.process = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, bufsize=0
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


def check_session(build):
    engine = Engine(["wine", os.path.join(build, "korvane-pipe-host.exe"),
                     os.path.join(build, "korvane.exe")])
    try:
        banner = engine.read_until(BANNER_END, 120)
        expect(banner.startswith("\nKorvane 3 QZ (64-bit) by Velloran\n"), f"banner {banner!r}")
        expect("compile by Dorvask [15-07-2011]\n\n> " in banner, f"banner {banner!r}")

        engine.send("uci\r\n")
        reply = engine.read_until("uciok\n", 10)
        expect(reply == "\nid name Korvane 3 QZ (64-bit)\n\nid author Velloran\nuciok\n",
               f"uci reply {reply!r}")
        engine.send("isready\n")
        expect(engine.read_line(10) == "readyok", "isready")

        engine.send("position startpos moves e2e4 e7e5 g1f3\r\n")
        engine.send("go depth 5\r\n")
        infos, best = read_search(engine, 60)
        expect([int(INFO_LINE.match(l).group(1)) for l in infos] == [1, 2, 3, 4, 5],
               f"info lines {infos}")
        expect(BESTMOVE_LINE.match(best), f"bestmove {best!r}")

        # The pipe poll: isready is answered and stop obeyed while the search runs.
        engine.send("go infinite\n")
        time.sleep(1.0)
        engine.send("isready\n")
        started = time.monotonic()
        line = engine.read_line(5)
        while line.startswith("info"):
            line = engine.read_line(5)
        expect(line == "readyok", f"expected readyok during the search, got {line!r}")
        expect(time.monotonic() - started < 2, "isready answered late")
        engine.send("stop\r\n")
        started = time.monotonic()
        _, best = read_search(engine, 5)
        expect(BESTMOVE_LINE.match(best), f"bestmove {best!r}")
        expect(time.monotonic() - started < 2, "stop obeyed late")

        engine.send("quit\n")
        status = engine.process.wait(timeout=30)
        expect(status == 0, f"exit status {status}")
    finally:
        engine.close()


def check_infinite(build):
    """go infinite: the answer at the depth limit waits for stop, and the end of
    input during the search ends it with a bestmove line."""
    command = ["wine", os.path.join(build, "korvane-pipe-host.exe"),
               os.path.join(build, "korvane.exe")]
    engine = Engine(command)
    try:
        engine.read_until(BANNER_END, 120)
        # A mate in one reaches the last iteration at once.
        engine.send("position fen k7/8/1K6/8/8/8/8/7R w - - 0 1\ngo infinite\n")
        engine.read_until("info depth 65 ", 10)
        engine.read_line(5)
        engine.send("isready\n")
        line = engine.read_line(5)
        expect(line == "readyok", f"expected readyok while the answer waits, got {line!r}")
        engine.send("stop\n")
        line = engine.read_line(5)
        expect(line == "bestmove h1h8", f"expected the held bestmove after stop, got {line!r}")
        engine.send("quit\n")
        status = engine.process.wait(timeout=30)
        expect(status == 0, f"exit status {status}")
    finally:
        engine.close()

    engine = Engine(command)
    try:
        engine.read_until(BANNER_END, 120)
        engine.send("position startpos\ngo infinite\n")
        engine.read_until("info depth 5 ", 10)
        engine.read_line(5)
        engine.process.stdin.close()
        started = time.monotonic()
        _, best = read_search(engine, 5)
        expect(BESTMOVE_LINE.match(best), f"bestmove {best!r}")
        expect(time.monotonic() - started < 2, "end of input obeyed late")
        status = engine.process.wait(timeout=30)
        expect(status == 0, f"exit status {status}")
    finally:
        engine.close()


def bench_total(command):
    output = subprocess.run(command, capture_output=True, text=True, timeout=1800,
                            env=dict(os.environ, WINEDEBUG="-all"), check=True).stdout
    match = re.search(r"^bench nodes (\d+) ", output, re.MULTILINE)
    expect(match, f"no bench line in {output!r}")
    return int(match.group(1))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, linux_tools = sys.argv[1], sys.argv[2]
    try:
        check_session(build)
        print("windows session: ok")
        check_infinite(build)
        print("windows infinite search: ok")
        windows_nodes = bench_total(["wine", os.path.join(build, "korvane-tools.exe"), "bench"])
        linux_nodes = bench_total([linux_tools, "bench"])
        expect(windows_nodes == linux_nodes,
               f"bench signature differs: windows {windows_nodes}, linux {linux_nodes}")
        print(f"windows bench: {windows_nodes} nodes, the same as linux")
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print(f"windows check FAILED: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
