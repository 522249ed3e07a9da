// Process entry: prepares the process, builds every table, allocates the search
// memory, prints the banner and hands over to the command loop.
#include <cstdio>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "eval/eval_tables.h"
#include "platform/platform.h"
#include "protocol/protocol.h"
#include "search/search.h"
#include "search/transposition_table.h"

namespace {

constexpr size_t TRANSPOSITION_TABLE_BUDGET = 200000000;

void printBanner() {
    std::fputs("\n", stdout);
    std::fputs("Korvane 3 QZ (64-bit) by Velloran\n", stdout);
    std::fputs("https://korvane.example/\n", stdout);
    std::fputs("compile by Dorvask [15-07-2011]\n", stdout);
    std::fputs("\n> ", stdout);
}

} // namespace

int main() {
    setFlushDenormalsToZero();
    // Unbuffered both ways: replies reach the interface at once, and no input
    // is read ahead where the search's pipe check could not see it.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::fflush(nullptr);

    initAttackTables();
    initZobristKeys();
    initEvaluationTables();
    allocateSearchContext();
    ttAllocate(TRANSPOSITION_TABLE_BUDGET);

    printBanner();
    commandLoop();
}
