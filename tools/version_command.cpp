// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-tools version: the project version this build was made from, the
// one its package carries.
#include <cstdio>

#include "commands.h"

int versionCommand(int argc, char**) {
    if (argc != 0) return usageError("version takes no arguments");
    std::printf("korvane %s\n", KORVANE_VERSION);
    return 0;
}
