// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "eval/eval_tables.h"
#include "eval/evaluate.h"
#include "platform/platform.h"
#include "search/search.h"

void buildTables() {
    initAttackTables();
    initZobristKeys();
    initEvaluationTables();
    chooseEvaluationBitCount();
}

void allocateSearchMemory(size_t tableBudgetBytes) {
    if (searchContext == nullptr) allocateSearchContext();
    ttAllocate(tableBudgetBytes);
}

void startEngine() {
    setFlushDenormalsToZero();
    // Unbuffered both ways: replies reach the interface at once, and no input
    // is read ahead where the search's pipe check could not see it.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::fflush(nullptr);
    buildTables();
    allocateSearchMemory();
}
