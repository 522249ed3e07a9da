#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// node tests/web/e2e.mjs SITE SCREENSHOT: the built page (tools/build-web.sh)
// in headless Chromium, served by tools/serve-web.mjs. It loads without a
// console error; three moves played by clicks on the board are each answered
// by a legal move of Korvane's that the board shows; an infinite analysis
// shows info lines, answers isready during the search and stops within a
// second of the stop; the page is then saved as a PNG at SCREENSHOT. Then
// from a plain static server (Python's, no isolation headers): the service
// worker isolates the page, and with the server gone the page still loads
// and its engine still searches.
//
// Chromium is the chromium on the PATH, or the one CHROMIUM names.
import { spawn } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
// The test's packages are the page's own development dependencies.
const require = createRequire(path.join(root, "web/package.json"));
const puppeteer = require("puppeteer-core");
const { Chess } = require("chess.js");

const STEP_TIMEOUT_MS = 30000;
// A move of White's for the test to play: the first of these that is legal.
const OUR_MOVES = ["e2e4", "g1f3", "f1c4", "d2d4", "b1c3", "e1g1", "d1e2", "h2h3", "a2a3"];

const tally = { passed: 0, failed: 0 };
function check(condition, message) {
    console.log(`${condition ? "ok" : "FAILED"}: ${message}`);
    tally[condition ? "passed" : "failed"] += 1;
    return condition;
}

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
        for (const name of ["chromium", "chromium-browser"]) {
            const file = path.join(dir, name);
            if (fs.existsSync(file)) return file;
        }
    }
    throw new Error("no chromium on the PATH (Debian: apt-get install chromium); or set CHROMIUM");
}

// Starts a server on a free port; resolves to [process, url] once it says
// where it listens.
function startServer(command, args, listening, log = "inherit") {
    const server = spawn(command, args, { stdio: ["ignore", "pipe", log] });
    return new Promise((resolve, reject) => {
        let output = "";
        server.stdout.on("data", (chunk) => {
            output += chunk;
            const match = output.match(listening);
            if (match) resolve([server, match[1]]);
        });
        server.on("exit", (code) => reject(new Error(`${command} ended with status ${code}`)));
    });
}

const serveIsolated = (site) =>
    startServer(
        process.execPath,
        [path.join(root, "tools/serve-web.mjs"), site, "0"],
        /^serving (http:\S+)$/m,
    );

const servePlain = (site) =>
    startServer(
        "python3",
        ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site],
        /\((http:\/\/127\.0\.0\.1:\d+\/)\)/,
        "ignore", // a line per request
    );

function launch() {
    const args = [
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
    ];
    // Chromium's sandbox refuses to start as root; nobody else needs this.
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    return puppeteer.launch({
        executablePath: findChromium(),
        headless: true,
        args,
        userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "korvane-chromium-")),
    });
}

const waitFor = (page, predicate, ...args) =>
    page.waitForFunction(predicate, { timeout: STEP_TIMEOUT_MS, polling: 20 }, ...args);

// A piece named name (wp, bn...) is drawn on square: where it is drawn, not
// what its element says, since an animated move leaves the element's square.
function pieceShownOn(square, name) {
    const target = document.querySelector(`#board rect[data-square="${square}"]`).getBoundingClientRect();
    return [...document.querySelectorAll(`#board .pieces g[data-piece="${name}"]`)].some((piece) => {
        const box = piece.getBoundingClientRect();
        const x = box.left + box.width / 2;
        const y = box.top + box.height / 2;
        return x > target.left && x < target.right && y > target.top && y < target.bottom;
    });
}

// A click where the square is drawn now (the board redraws its squares).
async function clickSquare(page, square) {
    const { x, y } = await page.evaluate((name) => {
        const box = document.querySelector(`#board rect[data-square="${name}"]`).getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    }, square);
    await page.mouse.click(x, y);
}

async function playThreeMoves(page) {
    const chess = new Chess();
    for (let turn = 1; turn <= 3; ++turn) {
        const legal = chess.moves({ verbose: true });
        const ours =
            OUR_MOVES.map((text) => legal.find((move) => move.lan === text)).find(Boolean) ?? legal[0];
        await clickSquare(page, ours.from);
        await clickSquare(page, ours.to);
        chess.move(ours);
        await waitFor(page, (count) => window.korvane.moves.length >= count, 2 * turn);
        const moves = await page.evaluate(() => window.korvane.moves);
        check(moves[2 * turn - 2] === ours.lan, `our move ${turn} (${ours.lan}) is the game's`);
        const reply = moves[2 * turn - 1];
        const lines = await page.evaluate(() =>
            window.korvane.lines.filter((line) => line.startsWith("bestmove")),
        );
        check(lines[lines.length - 1] === `bestmove ${reply}`, `Korvane's bestmove line gave ${reply}`);
        let played = null;
        try {
            played = chess.move({ from: reply.slice(0, 2), to: reply.slice(2, 4), promotion: reply[4] });
        } catch {
            // not legal
        }
        if (!check(played !== null, `Korvane's reply ${reply} is legal`)) return;
        const piece = played.color + (played.promotion ?? played.piece);
        const onBoard = await waitFor(page, pieceShownOn, played.to, piece).then(
            () => true,
            () => false,
        );
        check(onBoard, `the board shows ${piece} on ${played.to} after ${played.san}`);
    }
}

async function analyse(page) {
    // The game goes on as an analysis board, on the same moves.
    await page.select("#side", "analysis");
    const first = await page.evaluate(() => window.korvane.lines.length);
    await page.click("#analyse");
    await waitFor(
        page,
        (from) => window.korvane.lines.slice(from).filter((line) => line.startsWith("info")).length >= 5,
        first,
    );
    check(true, "the infinite analysis shows info lines");
    await waitFor(
        page,
        () =>
            /\d/.test(document.getElementById("an-depth").textContent) &&
            document.getElementById("an-pv").textContent !== "",
    );
    check(true, "the analysis panel shows the depth and the variation");

    const ready = await page.evaluate(async () => {
        const from = window.korvane.lines.length;
        const started = performance.now();
        window.korvane.send("isready");
        while (!window.korvane.lines.slice(from).includes("readyok"))
            await new Promise((resolve) => setTimeout(resolve, 5));
        const answered = window.korvane.lines.slice(from);
        return {
            ms: performance.now() - started,
            duringSearch: !answered.some((line) => line.startsWith("bestmove")),
        };
    });
    check(
        ready.duringSearch && ready.ms < 1000,
        `isready answered during the search, in ${ready.ms.toFixed(0)} ms`,
    );

    await new Promise((resolve) => setTimeout(resolve, 1500));
    const stopMs = await page.evaluate(async () => {
        const from = window.korvane.lines.length;
        const started = performance.now();
        document.getElementById("analyse").click();
        while (!window.korvane.lines.slice(from).some((line) => line.startsWith("bestmove"))) {
            await new Promise((resolve) => setTimeout(resolve, 5));
        }
        return performance.now() - started;
    });
    check(stopMs < 1000, `the analysis stopped ${stopMs.toFixed(0)} ms after stop`);
}

// A new page that records its console errors, loaded until its engine is ready.
async function openPage(browser, url, errors) {
    const page = await browser.newPage();
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    page.on("pageerror", (error) => errors.push(error.message));
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(url, { waitUntil: "load" });
    await waitFor(page, () => window.korvane.lines.includes("readyok"));
    return page;
}

const errorList = (errors) => (errors.length ? ` ${JSON.stringify(errors)}` : "");

async function playAndAnalyse(browser, site, screenshot) {
    const [server, url] = await serveIsolated(site);
    try {
        const errors = [];
        const page = await openPage(browser, url, errors);
        check(await page.evaluate(() => window.crossOriginIsolated), "the page is cross-origin isolated");
        check(errors.length === 0, `no console error on load${errorList(errors)}`);

        await page.select("#side", "w");
        await page.select("#time-control", "move:500");
        await page.click("#new-game");
        await playThreeMoves(page);
        await analyse(page);
        check(errors.length === 0, `no console error at all${errorList(errors)}`);

        fs.mkdirSync(path.dirname(path.resolve(screenshot)), { recursive: true });
        await page.screenshot({ path: screenshot });
        console.log(`screenshot: ${screenshot}`);
        await page.close();
    } finally {
        server.kill();
    }
}

async function plainServerThenOffline(browser, site) {
    const [server, url] = await servePlain(site);
    const errors = [];
    try {
        const page = await openPage(browser, url, errors);
        check(
            await page.evaluate(() => window.crossOriginIsolated),
            "from a plain static server the service worker isolates the page",
        );
        await page.close();
    } finally {
        server.kill();
    }
    await new Promise((resolve) => server.once("exit", resolve));
    const page = await openPage(browser, url, errors);
    const answer = await page.evaluate(async () => {
        window.korvane.send("position startpos moves e2e4");
        window.korvane.send("go depth 6");
        while (!window.korvane.lines.some((line) => line.startsWith("bestmove"))) {
            await new Promise((resolve) => setTimeout(resolve, 10));
        }
        return window.korvane.lines.find((line) => line.startsWith("bestmove"));
    });
    check(
        /^bestmove [a-h][1-8][a-h][1-8]/.test(answer),
        `offline, the page loads and Korvane answers: ${answer}`,
    );
    check(errors.length === 0, `no console error from the plain server or offline${errorList(errors)}`);
}

async function main() {
    const [site, screenshot] = process.argv.slice(2);
    if (!site || !screenshot) {
        console.error("usage: node tests/web/e2e.mjs SITE SCREENSHOT");
        process.exit(2);
    }
    const browser = await launch();
    try {
        await playAndAnalyse(browser, path.resolve(site), screenshot);
        await plainServerThenOffline(browser, path.resolve(site));
    } finally {
        await browser.close();
    }
    console.log(`web page: ${tally.passed} passed, ${tally.failed} failed`);
    process.exit(tally.failed === 0 ? 0 : 1);
}

main().catch((error) => {
    console.error(`web page test FAILED: ${error.stack ?? error}`);
    process.exit(1);
});
