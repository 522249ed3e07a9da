// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up sequence, written once for every program: the engine, the
// developer tools, the tests and the fuzzer.
#pragma once

#include <cstddef>

#include "search/transposition_table.h"

// Builds every table the engine reads, each after those it is built from:
// the attack tables, the Zobrist keys, the evaluation tables; then the
// evaluation picks its bit count. Called before anything else.
void buildTables();

// The search's memory for the rest of the process: its context, allocated
// once, and a transposition table for the budget (an earlier one is freed).
void allocateSearchMemory(size_t tableBudgetBytes = TRANSPOSITION_TABLE_BUDGET);

// The engine process's start-up: the processor's handling of denormals,
// unbuffered standard streams, the tables and the search memory.
void startEngine();
