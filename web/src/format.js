// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the engine as the page prints them.

// Korvane's mate score: it carries no distance.
const MATE_SCORE = 32767;

// A score from White's view in pawns, "+M" or "−M" for a mate.
export function formatScore(cp, decimals = 2) {
    if (cp === undefined) return "–";
    if (Math.abs(cp) >= MATE_SCORE) return cp > 0 ? "+M" : "−M";
    const pawns = (Math.abs(cp) / 100).toFixed(decimals);
    return cp > 0 ? `+${pawns}` : cp < 0 ? `−${pawns}` : pawns;
}

export function formatCount(count) {
    if (count === undefined) return "–";
    if (count >= 1e9) return `${(count / 1e9).toFixed(2)} G`;
    if (count >= 1e6) return `${(count / 1e6).toFixed(2)} M`;
    if (count >= 1e4) return `${(count / 1e3).toFixed(1)} k`;
    return String(count);
}

// A variation in algebraic text with move numbers, from a position whose
// side to move and move number the FEN gives.
export function numberedLine(fen, sanMoves) {
    const [, side, , , , fullMove] = fen.split(" ");
    let number = Number(fullMove);
    let white = side === "w";
    const parts = [];
    sanMoves.forEach((san, index) => {
        if (white) parts.push(`${number}. ${san}`);
        else parts.push(index === 0 ? `${number}… ${san}` : san);
        if (!white) number += 1;
        white = !white;
    });
    return parts.join(" ");
}
