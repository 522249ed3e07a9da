// SPDX-License-Identifier: GPL-3.0-or-later
// The few operating-system services the engine needs, behind one header.
#pragma once

#include <cstddef>
#include <cstdint>

// Denormal results flushed to zero and denormal operands read as zero.
void setFlushDenormalsToZero();

// Standard input is an interactive console (a terminal).
bool standardInputIsConsole();
// Prepares a console for the search: no window or mouse events, typed-ahead
// input discarded.
void discardConsoleTypeAhead();
// Bytes waiting in the standard-input pipe, not consumed; 0 when unknown.
uint64_t standardInputBytesWaiting();
// Standard input is a pipe whose writer has closed it and nothing is left to read.
bool standardInputClosed();

// A monotonic high-resolution counter and its ticks per second.
uint64_t performanceCounter();
uint64_t performanceFrequency();

// A zero-filled block of memory for a large table, in the largest pages the
// system grants without special rights (fewer address-translation misses on
// every random access), every page already in place; null when there is no
// memory. Freed only by freeLargeBlock with the same size.
void* allocateLargeBlock(size_t bytes);
void freeLargeBlock(void* block, size_t bytes);
