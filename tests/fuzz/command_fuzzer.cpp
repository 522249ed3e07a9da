// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: arbitrary bytes as a stream of command lines.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "fuzz/fuzz_input.h"
#include "protocol/protocol.h"

// A small table keeps each input fast; the engine's output is of no interest.
// The input is the fuzzer's bytes alone: a search never reads the fuzzer's own
// standard input, which may be a pipe or a terminal.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    ignoreInputDuringSearch();
    buildTables();
    allocateSearchMemory(1 << 20);
    return 0;
}

// A fault of the engine's position is a finding like a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    currentPosition = Position{};
    const std::string fault = runCommandStream(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "position fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
