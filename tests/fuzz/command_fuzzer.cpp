// libFuzzer entry: arbitrary bytes as a stream of command lines.
#include <cstdio>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "eval/eval_tables.h"
#include "fuzz_input.h"
#include "protocol/protocol.h"
#include "search/search.h"
#include "search/transposition_table.h"

// A small table keeps each input fast; the engine's output is of no interest.
// The input is the fuzzer's bytes alone: a search never reads the fuzzer's own
// standard input, which may be a pipe or a terminal.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    ignoreInputDuringSearch();
    initAttackTables();
    initZobristKeys();
    initEvaluationTables();
    allocateSearchContext();
    ttAllocate(1 << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    currentPosition = Position{};
    runCommandStream(data, size);
    return 0;
}
