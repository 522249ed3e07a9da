#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "eval/eval_tables.h"

// The engine's tables are built once, in start-up order, before any test runs.
int main(int argc, char** argv) {
    initAttackTables();
    initZobristKeys();
    initEvaluationTables();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
