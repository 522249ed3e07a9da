// SPDX-License-Identifier: GPL-3.0-or-later
// Korvane as a Web Worker that speaks UCI text.
//
//   const engine = new Worker("korvane-worker.js");
//   engine.onmessage = (event) => ...;  // one string per output line
//   engine.postMessage("position startpos moves e2e4");
//
// In: a string is a command line (several lines may be sent at once, split at
// line feeds); { endOfInput: true } closes the engine's input, as the end of a
// pipe does. Out: a string per output line, without its line feed, and the
// engine worker's { pending } and { exit } messages (engine-worker.js).
//
// The engine runs in a worker of its own that a search keeps busy, so this
// worker stays free to take the page's lines at any time and puts them into
// the line queue that the engine's input poll reads, also during a search.
// The queue is shared memory: the page must be cross-origin isolated.
"use strict";

importScripts("line-queue.js");

const queue = KorvaneLineQueue.create();
const input = KorvaneLineQueue.writer(queue);
const encoder = new TextEncoder();
const engine = new Worker("engine-worker.js");

engine.onmessage = (event) => {
    postMessage(event.data);
    if (event.data?.exit !== undefined) close();
};
engine.postMessage({ input: queue });

self.onmessage = (event) => {
    const message = event.data;
    if (typeof message === "string") {
        input.write(encoder.encode(`${message.replace(/\n$/, "")}\n`));
    } else if (message?.endOfInput) {
        input.close();
    }
};
