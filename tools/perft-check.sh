#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the deep perft counts of the six published test positions through
# korvane-tools and fails on any mismatch. Usage: tools/perft-check.sh <korvane-tools>
set -u

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 <korvane-tools binary>" >&2
    exit 2
fi
tools=$1
failures=0

check() {
    fen=$1 depth=$2 expected=$3
    start=$(date +%s.%N)
    actual=$("$tools" perft "$fen" "$depth")
    end=$(date +%s.%N)
    seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')
    if [ "$actual" = "$expected" ]; then
        echo "ok   depth $depth  $actual  ${seconds}s  $fen"
    else
        echo "FAIL depth $depth  got $actual, expected $expected  $fen"
        failures=$((failures + 1))
    fi
}

check "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 6 119060324
check "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 5 193690690
check "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1" 6 11030083
check "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1" 5 15833292
check "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8" 5 89941194
check "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10" 5 164075551

if [ "$failures" -ne 0 ]; then
    echo "$failures of 6 counts wrong" >&2
    exit 1
fi
echo "all 6 counts match"
