#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize and runs the whole test suite there. Fails on a failed test
# and on any sanitizer report, also one from an engine process that a test
# started and whose exit status it did not look at.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang, because its runtimes write every report, UndefinedBehaviorSanitizer's
# too, to the log files below; g++'s combined runtime writes some to standard
# error only, where a test that does not read it would miss them.
build=build-sanitize
cmake -S . -B "$build" -DKORVANE_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j4

reports="$PWD/$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1"
status=0
ctest --test-dir "$build" --output-on-failure -j2 || status=$?

if compgen -G "$reports/*" >/dev/null; then
    echo "sanitizer reports:" >&2
    cat "$reports"/* >&2
    exit 1
fi
exit "$status"
