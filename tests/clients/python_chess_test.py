#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The engine driven through python-chess's chess.engine client, the UCI client
library behind lichess-bot and most Python analysis scripts, as such a bot or
script drives it: play and analyse under every kind of limit, an infinite
analysis that the client stops, and a short game.

usage: python_chess_test.py <korvane> <directory to unpack python-chess into>

python-chess is taken from the Python path when it is installed, else
unpacked from its archive in $KORVANE_CLIENTS (by default the clients folder
beside the project: ../shared/clients). Without it the test is skipped (exit
status 77).
"""

import logging
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77


def load_python_chess(unpack_dir):
    try:
        import chess.engine  # noqa: F401

        return True
    except ImportError:
        pass
    clients = os.environ.get("KORVANE_CLIENTS") or os.path.join(HERE, "..", "..", "..", "shared",
                                                                  "clients")
    script = os.path.join(clients, "use-python-chess.sh")
    if not os.path.exists(script):
        print(f"skipped: python-chess is not installed and {script} does not exist")
        return False
    path = subprocess.run(["bash", script, unpack_dir], check=True, capture_output=True,
                          text=True).stdout.strip()
    sys.path.insert(0, path)
    return True


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ENGINE = sys.argv[1]
    if not load_python_chess(sys.argv[2]):
        sys.exit(SKIPPED)

import chess  # noqa: E402
import chess.engine  # noqa: E402

# The bound on how far a node-limited search runs past its limit.
NODE_LIMIT_OVERRUN = 1100
MIDDLEGAME = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"
MATE_IN_TWO = "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1"
LIMITS = {
    "depth": chess.engine.Limit(depth=5),
    "time": chess.engine.Limit(time=0.2),
    "clock": chess.engine.Limit(white_clock=3, black_clock=3, white_inc=0.05, black_inc=0.05),
    "nodes": chess.engine.Limit(nodes=5000),
    "mate": chess.engine.Limit(mate=2),
}


class Warnings(logging.Handler):
    """Collects what the client logs as a warning or worse."""

    def __init__(self):
        super().__init__(logging.WARNING)
        self.records = []

    def emit(self, record):
        self.records.append(self.format(record))


class PythonChessClient(unittest.TestCase):
    def setUp(self):
        self.warnings = Warnings()
        logging.getLogger("chess.engine").addHandler(self.warnings)
        # Every wait of the client is bounded: a hang fails the test.
        self.engine = chess.engine.SimpleEngine.popen_uci([ENGINE], timeout=20)

    def tearDown(self):
        self.engine.quit()
        logging.getLogger("chess.engine").removeHandler(self.warnings)
        self.assertEqual(self.warnings.records, [])

    def assert_legal_line(self, board, moves):
        line = board.copy()
        for move in moves:
            self.assertIn(move, line.legal_moves, f"{moves} from {board.fen()}")
            line.push(move)

    def test_identifies_itself(self):
        self.assertEqual(self.engine.id.get("name"), "Korvane 3 QZ (64-bit)")
        self.assertEqual(self.engine.id.get("author"), "Velloran")

    def test_plays_and_analyses_under_every_limit(self):
        for fen in (chess.STARTING_FEN, MIDDLEGAME):
            board = chess.Board(fen)
            for name, limit in LIMITS.items():
                with self.subTest(fen=fen, limit=name):
                    played = self.engine.play(board, limit)
                    self.assertIn(played.move, board.legal_moves)
                    info = self.engine.analyse(board, limit)
                    self.assertGreaterEqual(info["depth"], 1)
                    self.assert_legal_line(board, info["pv"])
                    if name == "depth":
                        self.assertEqual(info["depth"], 5)
                    if name == "nodes":
                        self.assertLessEqual(info["nodes"], 5000 + NODE_LIMIT_OVERRUN)
                    if name == "mate":
                        self.assertEqual(info["depth"], 3)

    def test_a_mate_search_finds_the_mate(self):
        board = chess.Board(MATE_IN_TWO)
        played = self.engine.play(board, chess.engine.Limit(mate=2))
        self.assertEqual(played.move, chess.Move.from_uci("d5f6"))
        info = self.engine.analyse(board, chess.engine.Limit(mate=2))
        self.assertEqual(info["score"].white(), chess.engine.Cp(32767))
        self.assert_legal_line(board, info["pv"])

    def test_a_node_limited_search_repeats_exactly(self):
        board = chess.Board(MIDDLEGAME)
        infos = []
        for _ in range(2):
            with chess.engine.SimpleEngine.popen_uci([ENGINE], timeout=20) as fresh:
                info = fresh.analyse(board, chess.engine.Limit(nodes=20000))
                infos.append((info["depth"], info["score"], info["nodes"], info["pv"]))
        self.assertEqual(infos[0], infos[1])

    def test_root_moves_restrict_the_answer(self):
        board = chess.Board()
        root_moves = [chess.Move.from_uci("g2g3"), chess.Move.from_uci("h2h4")]
        played = self.engine.play(board, chess.engine.Limit(depth=5), root_moves=root_moves)
        self.assertIn(played.move, root_moves)
        info = self.engine.analyse(board, chess.engine.Limit(nodes=3000), root_moves=root_moves)
        self.assertIn(info["pv"][0], root_moves)

    def test_an_infinite_analysis_ends_when_the_client_stops_it(self):
        board = chess.Board(MIDDLEGAME)
        with self.engine.analysis(board) as analysis:
            for info in analysis:
                if "pv" in info:
                    self.assert_legal_line(board, info["pv"])
                if info.get("depth", 0) >= 6:
                    break
            analysis.stop()
            best = analysis.wait()
        self.assertIn(best.move, board.legal_moves)

    def test_plays_a_game_on_the_clock(self):
        board = chess.Board()
        clock = {chess.WHITE: 2.0, chess.BLACK: 2.0}
        while not board.is_game_over() and board.ply() < 40:
            limit = chess.engine.Limit(white_clock=clock[chess.WHITE],
                                       black_clock=clock[chess.BLACK], white_inc=0.02,
                                       black_inc=0.02)
            result = self.engine.play(board, limit, info=chess.engine.INFO_ALL)
            self.assertIn(result.move, board.legal_moves, board.fen())
            self.assert_legal_line(board, result.info.get("pv", []))
            board.push(result.move)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
