// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"
#include "protocol/protocol.h"
#include "search/search.h"

namespace {

bool inputClassified = false;
bool inputIsPipe = false;

} // namespace

bool endOfInputStopsSearch = false;

void pollInput() {
    if (!inputClassified) {
        inputClassified = true;
        inputIsPipe = !standardInputIsConsole();
        // Typed-ahead console input is thrown away; a console is read only by
        // the command loop, after the search.
        if (!inputIsPipe) discardConsoleTypeAhead();
    }
    while (inputIsPipe && standardInputBytesWaiting() > 0) {
        processCommand();
        // The lines after a stop wait for the command loop.
        if (stopFlag) break;
    }
    // A vanished interface cannot send stop, and an infinite search has no
    // limit of its own: without this it would keep a processor busy for good.
    if (inputIsPipe && endOfInputStopsSearch && !stopFlag && standardInputClosed()) stopFlag = true;
}

void ignoreInputDuringSearch() {
    inputClassified = true;
    inputIsPipe = false;
}
