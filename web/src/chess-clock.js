// SPDX-License-Identifier: GPL-3.0-or-later
// Two clocks, one running at a time, with an increment after each move.
export class ChessClock {
    constructor(baseMs, incrementMs, onFlag) {
        this.remaining = { w: baseMs, b: baseMs };
        this.incrementMs = incrementMs;
        this.onFlag = onFlag;
        this.running = null; // the colour whose clock runs
        this.since = 0;
        this.timer = null;
    }

    timeLeft(colour) {
        const elapsed = colour === this.running ? performance.now() - this.since : 0;
        return Math.max(0, this.remaining[colour] - elapsed);
    }

    // Starts colour's clock; the other one stops.
    start(colour) {
        this.pause();
        this.running = colour;
        this.since = performance.now();
        this.timer = setInterval(() => {
            if (this.timeLeft(colour) > 0) return;
            this.pause();
            this.onFlag(colour);
        }, 100);
    }

    // The running clock stops, the increment added: its side has moved.
    moved() {
        const colour = this.running;
        if (!colour) return;
        this.pause();
        this.remaining[colour] += this.incrementMs;
    }

    pause() {
        if (this.running) this.remaining[this.running] = this.timeLeft(this.running);
        clearInterval(this.timer);
        this.running = null;
    }
}

export function formatClock(ms) {
    const tenths = Math.floor(ms / 100);
    const seconds = Math.floor(tenths / 10);
    const minutes = Math.floor(seconds / 60);
    const clock = `${minutes}:${String(seconds % 60).padStart(2, "0")}`;
    // Tenths when little is left, as on a club clock.
    return ms < 10000 ? `${clock}.${tenths % 10}` : clock;
}
