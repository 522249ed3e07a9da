#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// node tools/web-uci.mjs DIR: the web engine as a UCI process. Hosts the
// site's engine worker (DIR/korvane-worker.js, built by tools/build-web.sh)
// under Node, relays each line of standard input to it and prints each line
// it posts, so that the tools that drive the native engine over a pipe drive
// the worker the same way. The end of standard input closes the engine's
// input; the process ends with the engine's exit status.
import path from "node:path";
import { pathToFileURL } from "node:url";

import { WebWorker } from "./web-worker.mjs";

if (process.argv.length !== 3) {
    process.stderr.write("usage: node tools/web-uci.mjs DIR\n");
    process.exit(2);
}
const site = pathToFileURL(path.resolve(process.argv[2]) + path.sep);
const engine = new WebWorker(new URL("korvane-worker.js", site));

// How much of the current output line is already out: an unfinished line
// (the banner's prompt) is printed as soon as the engine waits for input.
let printed = 0;
engine.onmessage = ({ data }) => {
    if (typeof data === "string") {
        process.stdout.write(`${data.slice(printed)}\n`);
        printed = 0;
    } else if (data.pending !== undefined) {
        process.stdout.write(data.pending.slice(printed));
        printed = data.pending.length;
    } else if (data.exit !== undefined) {
        process.exit(data.exit);
    }
};
engine.onerror = (error) => {
    process.stderr.write(`web-uci: ${error.stack ?? error}\n`);
    process.exit(1);
};

// Lines as they come, a carriage return before the line feed kept: the
// engine's reader drops it, as it does on a pipe.
let partial = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => {
    const lines = (partial + chunk).split("\n");
    partial = lines.pop();
    for (const line of lines) engine.postMessage(line);
});
process.stdin.on("end", () => {
    if (partial !== "") engine.postMessage(partial);
    engine.postMessage({ endOfInput: true });
});
