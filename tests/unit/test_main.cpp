// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/startup.h"

// The engine's tables are built once, in start-up order, before any test runs.
int main(int argc, char** argv) {
    buildTables();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
