// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's standard input: a byte queue in a SharedArrayBuffer with one
// writer (korvane-worker.js, which takes the page's lines) and one reader (the
// engine's own thread, engine-worker.js). It behaves as a pipe does: the
// reader sees how many bytes wait without taking them, a read of an empty queue
// blocks until bytes come or the writer closes it, and a writer to a full queue
// waits for room. Shared memory is what lets the lines reach a search that
// never returns to its thread's event loop. A classic script, for importScripts.
"use strict";

const KorvaneLineQueue = (() => {
    // Int32 slots at the start of the buffer; the bytes follow.
    const WRITTEN = 0; // bytes ever written, modulo 2^32
    const READ = 1; // bytes ever read, modulo 2^32
    const CLOSED = 2; // 1 once the writer has closed the queue
    const SIGNAL = 3; // changes at every write and at the close, for the reader's wait
    const HEADER_BYTES = 16;
    // Far more than any burst of command lines: a writer never waits in practice.
    const CAPACITY = 1 << 16;

    function create() {
        return new SharedArrayBuffer(HEADER_BYTES + CAPACITY);
    }

    function views(buffer) {
        return { header: new Int32Array(buffer, 0, 4), data: new Uint8Array(buffer, HEADER_BYTES) };
    }

    function writer(buffer) {
        const { header, data } = views(buffer);
        const mask = data.length - 1;
        const signal = () => {
            Atomics.add(header, SIGNAL, 1);
            Atomics.notify(header, SIGNAL);
        };
        return {
            write(bytes) {
                let offset = 0;
                while (offset < bytes.length) {
                    const written = Atomics.load(header, WRITTEN);
                    const read = Atomics.load(header, READ);
                    const room = data.length - ((written - read) | 0);
                    if (room === 0) {
                        Atomics.wait(header, READ, read);
                        continue;
                    }
                    const count = Math.min(room, bytes.length - offset);
                    for (let i = 0; i < count; ++i) data[(written + i) & mask] = bytes[offset + i];
                    offset += count;
                    Atomics.store(header, WRITTEN, (written + count) | 0);
                    signal();
                }
            },
            close() {
                Atomics.store(header, CLOSED, 1);
                signal();
            },
        };
    }

    function reader(buffer) {
        const { header, data } = views(buffer);
        const mask = data.length - 1;
        const bytesWaiting = () => (Atomics.load(header, WRITTEN) - Atomics.load(header, READ)) | 0;
        return {
            bytesWaiting,
            closedAndEmpty: () => Atomics.load(header, CLOSED) === 1 && bytesWaiting() === 0,
            // The next byte, or null once the queue is closed and empty;
            // beforeWait runs each time the read is about to block.
            readByte(beforeWait) {
                for (;;) {
                    const signalled = Atomics.load(header, SIGNAL);
                    const read = Atomics.load(header, READ);
                    if (read !== Atomics.load(header, WRITTEN)) {
                        const byte = data[read & mask];
                        Atomics.store(header, READ, (read + 1) | 0);
                        Atomics.notify(header, READ);
                        return byte;
                    }
                    if (Atomics.load(header, CLOSED) === 1) return null;
                    beforeWait();
                    Atomics.wait(header, SIGNAL, signalled);
                }
            },
        };
    }

    return { create, writer, reader };
})();
