// SPDX-License-Identifier: GPL-3.0-or-later
// The engine worker as the page sees it: every output line kept, and searches
// that begin, are stopped or superseded, and end in their best move.

// The fields of an info line; the variation stays in coordinate text.
export function parseInfo(line) {
    const tokens = line.split(" ").filter((token) => token !== "");
    const info = { pv: [] };
    for (let i = 1; i < tokens.length; ++i) {
        const word = tokens[i];
        if (word === "pv") {
            info.pv = tokens.slice(i + 1);
            break;
        }
        if (word === "score") {
            i += 1; // "cp": mates are reported as centipawns too
            info.score = Number(tokens[++i]);
        } else if (["depth", "nodes", "time", "nps"].includes(word)) {
            info[word] = Number(tokens[++i]);
        }
    }
    return info;
}

const firstWord = (line) => line.trim().split(" ")[0];

export class EngineClient {
    constructor(workerUrl, { onLine = () => {}, onReady = () => {}, onExit = () => {} } = {}) {
        this.workerUrl = workerUrl;
        this.handlers = { onLine, onReady, onExit };
        this.lines = [];
        // One entry per go line sent, in order: each is answered by exactly
        // one bestmove line, the info lines before it are its own.
        this.searches = [];
        this.ready = false;
        this.start();
    }

    start() {
        this.worker = new Worker(this.workerUrl);
        this.worker.onmessage = (event) => this.receive(event.data);
        this.worker.onerror = (event) => {
            console.error(`Korvane's worker failed: ${event.message}`);
            this.handlers.onExit(1);
        };
        this.send("uci");
        this.send("isready");
    }

    // Sends one command line as it is; a go line sent here is tracked like a
    // search of the page's own, so that answers stay matched to searches.
    send(line) {
        if (firstWord(line) === "go") this.searches.push({ onInfo: null, resolve: null });
        this.worker.postMessage(line);
    }

    get searching() {
        return this.searches.length > 0;
    }

    // Starts a search of position (a position command line) with go (a go
    // command line); a search still running is stopped and its answer
    // dropped. Resolves to the best move, or null when superseded.
    search(position, go, onInfo = () => {}) {
        this.supersede();
        return new Promise((resolve) => {
            this.worker.postMessage(position);
            this.worker.postMessage(go);
            this.searches.push({ onInfo, resolve });
        });
    }

    // Stops the running searches; their answers are still delivered.
    stop() {
        if (this.searching) this.worker.postMessage("stop");
    }

    supersede() {
        if (!this.searching) return;
        for (const search of this.searches) search.superseded = true;
        this.worker.postMessage("stop");
    }

    receive(message) {
        if (typeof message === "string") {
            this.lines.push(message);
            this.handle(message);
            this.handlers.onLine(message);
        } else if (message?.exit !== undefined) {
            this.restart(message.exit);
        }
    }

    handle(line) {
        const word = firstWord(line);
        const search = this.searches[0];
        if (word === "readyok" && !this.ready) {
            this.ready = true;
            this.handlers.onReady();
        } else if (word === "info" && search && !search.superseded) {
            search.onInfo?.(parseInfo(line));
        } else if (word === "bestmove" && search) {
            this.searches.shift();
            search.resolve?.(search.superseded ? null : line.split(" ")[1]);
        }
    }

    // The engine ended (a quit sent by hand, say): a new one takes its place.
    restart(status) {
        for (const search of this.searches) search.resolve?.(null);
        this.searches = [];
        this.ready = false;
        this.handlers.onExit(status);
        this.start();
    }
}
