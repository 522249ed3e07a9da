#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web version's checks: builds the engine in WebAssembly and the site
# (tools/build-web.sh), then checks that the web bench at depth 7 prints what
# the native one prints, that the worker under Node searches as the native
# engine does and passes the UCI checks of the cross builds, and the page in
# headless Chromium (tests/web/e2e.mjs, which writes build-web/screenshot.png).
# Prints how long each step took.
#
# usage: tests/web/check-web.sh <native korvane> <native korvane-tools>
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ $# -ne 2 ]]; then
    echo "usage: tests/web/check-web.sh <native korvane> <native korvane-tools>" >&2
    exit 2
fi
native_engine=$1
native_tools=$2
site=build-web/site
timings=()

# Runs a step and notes how long it took.
timed() {
    local name=$1 start=$SECONDS
    shift
    echo "--- web: $name"
    "$@"
    timings+=("$name: $((SECONDS - start)) s")
}

install_packages() { (cd web && npm ci --no-audit --no-fund); }

# The per-position lines carry no times: they must be the same, and so the total.
same_bench() {
    local web native
    web=$(node tools/web-bench.mjs build-web/wasm 7)
    native=$("$native_tools" bench 7)
    echo "web:    $(tail -n 1 <<<"$web")"
    echo "native: $(tail -n 1 <<<"$native")"
    diff <(sed -E 's/ time [0-9]+ nps [0-9]+$//' <<<"$web") \
        <(sed -E 's/ time [0-9]+ nps [0-9]+$//' <<<"$native")
}

# A whole session through the worker, its end of input ending it, prints what
# the native engine prints but for the times.
same_session() {
    local input='uci\nisready\nposition startpos moves e2e4 c7c5 g1f3\ngo depth 9\n'
    local strip='s/ time [0-9]+ nps [0-9]+ / /'
    diff <(printf "$input" | node tools/web-uci.mjs "$site" | sed -E "$strip") \
        <(printf "$input" | "$native_engine" | sed -E "$strip")
    echo "the worker's session matches the native engine's"
}

uci_checks() {
    python3 tests/cross/check_uci_build.py --engine "node tools/web-uci.mjs $site" \
        --reference-engine "$native_engine"
}

timed "npm ci" install_packages
timed "emscripten build and site" tools/build-web.sh "$site"
timed "bench at depth 7, web against native" same_bench
timed "session through the worker" same_session
timed "UCI checks of the worker under Node" uci_checks
timed "page in headless Chromium" node tests/web/e2e.mjs "$site" build-web/screenshot.png
echo "--- web: timings"
printf '%s\n' "${timings[@]}"
