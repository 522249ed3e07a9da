// SPDX-License-Identifier: GPL-3.0-or-later
// Process entry: prepares the process, builds every table, allocates the search
// memory, prints the banner and hands over to the command loop.
#include <cstdio>

#include "app/startup.h"
#include "protocol/protocol.h"

namespace {

void printBanner() {
    std::fputs("\n", stdout);
    std::fputs("Korvane 3 QZ (64-bit) by Velloran\n", stdout);
    std::fputs("https://korvane.example/\n", stdout);
    std::fputs("compile by Dorvask [15-07-2011]\n", stdout);
    std::fputs("\n> ", stdout);
}

} // namespace

int main() {
    startEngine();
    printBanner();
    commandLoop();
}
