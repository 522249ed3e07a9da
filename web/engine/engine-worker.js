// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own thread: runs korvane.wasm as a process, its standard input
// read from the line queue that korvane-worker.js fills, its standard output
// posted back one line per message. Once the engine runs, this thread never
// returns to its event loop (the command loop and the searches are
// synchronous), which is why input cannot come as messages.
//
// Messages to the parent: a string for each output line (without its line
// feed); { pending: text } when the engine waits for input after printing an
// unfinished line (the banner's prompt), which comes again as a line once it
// is finished; { exit: status } when the engine has ended.
"use strict";

importScripts("line-queue.js");

// Splits a byte stream into lines, decoded as UTF-8.
function lineAssembler(onLine) {
    const decoder = new TextDecoder();
    let bytes = [];
    return {
        push(byte) {
            if (byte === 10) {
                onLine(decoder.decode(new Uint8Array(bytes)));
                bytes = [];
            } else {
                bytes.push(byte);
            }
        },
        unfinished: () => (bytes.length ? decoder.decode(new Uint8Array(bytes)) : ""),
    };
}

// The wasm as the engine's file, compiled while it downloads where the server
// names its type; some static servers do not, so the bytes are the fallback.
async function instantiateEngine(imports) {
    const url = new URL("korvane.wasm", self.location.href);
    try {
        return await WebAssembly.instantiateStreaming(fetch(url), imports);
    } catch {
        const response = await fetch(url);
        if (!response.ok) throw new Error(`cannot load ${url}: ${response.status}`);
        return WebAssembly.instantiate(await response.arrayBuffer(), imports);
    }
}

function startEngine(queueBuffer) {
    const input = KorvaneLineQueue.reader(queueBuffer);
    const output = lineAssembler((line) => postMessage(line));
    const errors = lineAssembler((line) => console.error(`korvane: ${line}`));
    let announced = "";
    // What is printed before the engine blocks for input must reach the page
    // then, line feed or not, as a pipe would show it.
    const announceUnfinished = () => {
        const text = output.unfinished();
        if (text !== "" && text !== announced) postMessage({ pending: text });
        announced = text;
    };
    self.Module = {
        korvaneInput: input,
        stdin: () => input.readByte(announceUnfinished),
        stdout: (byte) => output.push(byte),
        stderr: (byte) => errors.push(byte),
        onExit(status) {
            postMessage({ exit: status });
            close();
        },
        instantiateWasm(imports, receive) {
            instantiateEngine(imports).then(
                (result) => receive(result.instance, result.module),
                (error) => {
                    console.error(`korvane: ${error.message ?? error}`);
                    postMessage({ exit: 1 });
                    close();
                },
            );
            return {};
        },
    };
    importScripts("korvane.js");
}

// The first message brings the queue; the engine starts with it.
self.onmessage = (event) => {
    self.onmessage = null;
    startEngine(event.data.input);
};
