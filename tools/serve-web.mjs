#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// node tools/serve-web.mjs DIR [PORT]: serves the built site (tools/build-web.sh)
// on 127.0.0.1 with the headers of cross-origin isolation, which the engine's
// shared-memory input queue needs, so that the page is isolated at its first
// load. PORT 0 takes a free port. Prints "serving http://127.0.0.1:PORT/"
// once it listens.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const MEDIA_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".json": "application/json",
};
const ISOLATION = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
};

if (process.argv.length < 3 || process.argv.length > 4) {
    process.stderr.write("usage: node tools/serve-web.mjs DIR [PORT]\n");
    process.exit(2);
}
const root = path.resolve(process.argv[2]);
const port = Number(process.argv[3] ?? 8080);

// The file a request names inside root, or null.
function fileFor(url) {
    let name;
    try {
        name = decodeURIComponent(new URL(url, "http://localhost").pathname);
    } catch {
        return null;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) return null;
    return fs.statSync(file, { throwIfNoEntry: false })?.isFile() ? file : null;
}

const server = http.createServer((request, response) => {
    const file = request.method === "GET" || request.method === "HEAD" ? fileFor(request.url) : null;
    if (!file) {
        response.writeHead(404, { "Content-Type": "text/plain", ...ISOLATION });
        response.end("not found\n");
        return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, {
        "Content-Type": MEDIA_TYPES[path.extname(file)] ?? "application/octet-stream",
        "Content-Length": body.length,
        "Cache-Control": "no-cache",
        ...ISOLATION,
    });
    response.end(request.method === "HEAD" ? undefined : body);
});

server.listen(port, "127.0.0.1", () => {
    console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
