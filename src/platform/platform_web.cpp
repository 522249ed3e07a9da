// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer in WebAssembly, for the engine in a Web Worker (or a Node
// worker thread standing in for one).
//
// The worker cannot take a message while the engine searches: its thread is
// inside the search, not in its event loop. So standard input is not a stream
// of messages but a byte queue in a SharedArrayBuffer (web/engine/line-queue.js),
// which a second worker fills with the page's lines and this thread reads with
// Atomics, as a pipe: the poll sees bytes the moment they are written, and a
// read of an empty queue blocks in Atomics.wait as a read of an empty pipe
// does. The glue reads standard input from it a byte at a time, so the line
// reader is the native one. The alternative, Asyncify, would give the event
// loop a turn at each poll, but it instruments the whole search (slower and
// larger) and cannot unwind through the JavaScript frames that carry the abort
// jump (emscripten's setjmp calls through them). The price of shared memory:
// the page must be cross-origin isolated.
#include <emscripten.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

// performance.now() in microseconds: its resolution in an isolated page is a
// few microseconds, and the engine's clock counts whole milliseconds of it.
constexpr uint64_t TICKS_PER_SECOND = 1000000;

} // namespace

// The line queue's reader, which engine-worker.js hands the glue as Module.korvaneInput.
EM_JS(double, inputQueueBytesWaiting, (), { return Module.korvaneInput.bytesWaiting(); });
EM_JS(int, inputQueueClosed, (), { return Module.korvaneInput.closedAndEmpty() ? 1 : 0; });
EM_JS(double, performanceNowMicroseconds, (), { return Math.floor(performance.now() * 1000); });

// WebAssembly has no denormal control, and the engine's arithmetic is integer.
void setFlushDenormalsToZero() {}

// The queue behaves as a pipe: it is read during a search.
bool standardInputIsConsole() { return false; }

void discardConsoleTypeAhead() {}

uint64_t standardInputBytesWaiting() { return static_cast<uint64_t>(inputQueueBytesWaiting()); }

bool standardInputClosed() { return inputQueueClosed() != 0; }

uint64_t performanceCounter() { return static_cast<uint64_t>(performanceNowMicroseconds()); }

uint64_t performanceFrequency() { return TICKS_PER_SECOND; }

// Linear memory has no pages to map: the block comes from the heap, zeroed.
void* allocateLargeBlock(size_t bytes) { return std::calloc(1, bytes); }

void freeLargeBlock(void* block, size_t /*bytes*/) { std::free(block); }
