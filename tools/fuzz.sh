#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the command fuzzer (clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs it for the given number of
# seconds (default 60), starting from the seed streams and the regression
# inputs. Fails on any finding: a crash, a sanitizer report, a leak, an input
# that runs longer than the per-input limit, or memory beyond the limit.
# A finding is saved in build-fuzz/findings/; replay it with
#   build-fuzz/korvane-fuzz build-fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build-fuzz
cmake -S . -B "$build" -DKORVANE_FUZZ=ON -DKORVANE_BUILD_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target korvane-fuzz

# New inputs go to a working copy, so the seeds in the repository stay as they are.
work="$build/corpus"
findings="$build/findings"
mkdir -p "$work"
rm -rf "$findings"
mkdir -p "$findings"

# An input of the fuzzer is at most four searches, each to depth 2 or 200 ms.
# In a position crowded with queens the search reaches its clock only every
# million quiescence nodes, a few seconds in this instrumented build: a minute
# per input is far beyond any input that ends at all.
status=0
"$build/korvane-fuzz" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" -dict=tests/fuzz/commands.dict \
    "$work" tests/fuzz/corpus tests/fuzz/regressions 2>"$build/fuzz.log" || status=$?

grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|Done)' "$build/fuzz.log" || true
if ((status != 0)) || compgen -G "$findings/*" >/dev/null; then
    tail -n 60 "$build/fuzz.log" >&2
    echo "fuzz: finding(s) in $findings (exit status $status)" >&2
    exit 1
fi
