// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation graph of the game: Korvane's score of each position it
// searched, from White's view, drawn in SVG. The light area is White's share.
const WIDTH = 600;
const HEIGHT = 140;
const SVG = "http://www.w3.org/2000/svg";

// Centipawns to a share of the board's height: scores beyond a few pawns all
// mean a won game, so the scale flattens like a winning chance.
export const winningShare = (cp) => 2 / (1 + Math.exp(-0.004 * cp)) - 1;

function element(name, attributes) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    return node;
}

export function createEvalGraph(svg, onSelectPly) {
    svg.setAttribute("viewBox", `0 0 ${WIDTH} ${HEIGHT}`);
    svg.setAttribute("preserveAspectRatio", "none");
    let plies = 0;
    svg.addEventListener("click", (event) => {
        const box = svg.getBoundingClientRect();
        if (plies === 0 || box.width === 0) return;
        onSelectPly(Math.round(((event.clientX - box.left) / box.width) * plies));
    });

    return function draw(scores, length, currentPly) {
        plies = length;
        const x = (ply) => (length === 0 ? 0 : (ply / length) * WIDTH);
        const y = (cp) => (HEIGHT / 2) * (1 - winningShare(cp));
        const known = [];
        for (let ply = 0; ply <= length; ++ply) {
            if (scores[ply]) known.push([x(ply), y(scores[ply].cp)]);
        }
        // A lone score is drawn as a short step, to be seen at all.
        if (known.length === 1)
            known.splice(0, 1, [known[0][0] - 3, known[0][1]], [known[0][0] + 3, known[0][1]]);
        svg.replaceChildren(element("rect", { class: "graph-back", width: WIDTH, height: HEIGHT }));
        if (known.length > 0) {
            const line = known.map(([px, py]) => `${px.toFixed(1)},${py.toFixed(1)}`).join(" L");
            const first = known[0][0].toFixed(1);
            const last = known[known.length - 1][0].toFixed(1);
            svg.append(
                element("path", {
                    class: "graph-area",
                    d: `M${first},${HEIGHT} L${line} L${last},${HEIGHT} Z`,
                }),
            );
            svg.append(element("path", { class: "graph-line", d: `M${line}` }));
        }
        svg.append(element("line", { class: "graph-mid", x1: 0, x2: WIDTH, y1: HEIGHT / 2, y2: HEIGHT / 2 }));
        if (length > 0) {
            const at = x(currentPly);
            svg.append(element("line", { class: "graph-cursor", x1: at, x2: at, y1: 0, y2: HEIGHT }));
        }
    };
}
