#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web version into DIR (default build-web/site) as static files: the
# engine in WebAssembly with Debian's emscripten (package emscripten, with
# node-acorn), configured in build-web/wasm, and the page of web/ with its npm
# dependencies (installed by npm ci from web/package-lock.json) bundled by
# esbuild.
#
# usage: tools/build-web.sh [DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath -m "${1:-$root/build-web/site}")
wasm=$root/build-web/wasm

if ! command -v emcmake >/dev/null; then
    echo "build-web.sh: emcmake not found; on Debian: apt-get install emscripten node-acorn" >&2
    exit 1
fi
# emscripten's JavaScript optimiser loads Debian's acorn, which a node installed
# from elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S "$root" -B "$wasm" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$wasm" -j4 --target korvane korvane-tools

web=$root/web
if [[ ! -f $web/node_modules/.package-lock.json ||
      $web/package-lock.json -nt $web/node_modules/.package-lock.json ]]; then
    (cd "$web" && npm ci --no-audit --no-fund)
fi

rm -rf "$site"
mkdir -p "$site/assets/pieces" "$site/assets/extensions/markers"
"$web/node_modules/.bin/esbuild" "$web/src/main.js" --bundle --format=esm --minify \
    --target=es2020 --log-level=warning --outfile="$site/app.js"
cp "$web/index.html" "$web/sw.js" "$web"/engine/*.js "$wasm/korvane.js" "$wasm/korvane.wasm" "$site/"
board=$web/node_modules/cm-chessboard/assets
cp "$board/pieces/standard.svg" "$site/assets/pieces/"
cp "$board/extensions/markers/markers.svg" "$site/assets/extensions/markers/"

echo "web site in $site: $(find "$site" -type f | wc -l) files, $(du -cb $(find "$site" -type f) | tail -1 | cut -f1) bytes"
