#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// node tools/web-bench.mjs DIR [depth]: the bench of the WebAssembly build in
// DIR (build-web/wasm, made by tools/build-web.sh) under Node: the developer
// tools' bench, compiled with the engine's sources and flags, printing what
// korvane-tools bench prints. Its node total must equal the native one.
import { spawnSync } from "node:child_process";
import path from "node:path";

if (process.argv.length < 3 || process.argv.length > 4) {
    process.stderr.write("usage: node tools/web-bench.mjs DIR [depth]\n");
    process.exit(2);
}
const tools = path.join(process.argv[2], "korvane-tools.js");
// The glue predates Node's fetch, which would take the .wasm file's path for a URL.
const run = spawnSync(
    process.execPath,
    ["--no-experimental-fetch", tools, "bench", ...process.argv.slice(3)],
    {
        stdio: "inherit",
    },
);
process.exit(run.status ?? 1);
