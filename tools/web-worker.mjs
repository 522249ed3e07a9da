// SPDX-License-Identifier: GPL-3.0-or-later
// A Web Worker under Node: runs a browser worker script, unchanged, in a
// worker thread that offers the part of the worker's global scope that the
// engine's workers use (self, postMessage, onmessage, close, importScripts,
// location, nested Workers, and fetch of file URLs).
import fs from "node:fs";
import { fileURLToPath } from "node:url";
import vm from "node:vm";
import { Worker as Thread, isMainThread, parentPort, workerData } from "node:worker_threads";

const MEDIA_TYPES = { ".wasm": "application/wasm", ".js": "text/javascript" };

// The Worker of the page, for a script's file: URL.
export class WebWorker {
    constructor(url) {
        this.onmessage = null;
        this.onerror = null;
        this.thread = new Thread(fileURLToPath(import.meta.url), {
            workerData: { url: String(url) },
        });
        this.thread.on("message", (data) => this.onmessage?.({ data }));
        this.thread.on("error", (error) => {
            if (this.onerror) this.onerror(error);
            else throw error;
        });
    }

    postMessage(message) {
        this.thread.postMessage(message);
    }

    terminate() {
        return this.thread.terminate();
    }
}

function fileResponse(url) {
    const path = fileURLToPath(url);
    const suffix = path.slice(path.lastIndexOf("."));
    return new Response(fs.readFileSync(path), {
        headers: { "Content-Type": MEDIA_TYPES[suffix] ?? "application/octet-stream" },
    });
}

// Inside the thread: the worker's global scope, then its script.
function runWorkerScript(url) {
    const webFetch = globalThis.fetch;
    Object.assign(globalThis, {
        self: globalThis,
        location: new URL(url),
        onmessage: null,
        postMessage: (message) => parentPort.postMessage(message),
        close: () => process.exit(0),
        importScripts: (...scripts) => {
            for (const script of scripts) {
                const file = fileURLToPath(new URL(script, url));
                vm.runInThisContext(fs.readFileSync(file, "utf8"), { filename: file });
            }
        },
        Worker: class extends WebWorker {
            constructor(script) {
                super(new URL(script, url));
            }
        },
        fetch: async (resource, options) => {
            const target = new URL(String(resource), url);
            return target.protocol === "file:" ? fileResponse(target) : webFetch(target, options);
        },
    });
    parentPort.on("message", (data) => globalThis.onmessage?.({ data }));
    globalThis.importScripts(url);
}

if (!isMainThread && workerData?.url) runWorkerScript(workerData.url);
