// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/line_reader.h"

#include <cstdio>

LineStatus readLine(char (&buffer)[LINE_BUFFER_SIZE], size_t& length) {
    length = 0;
    bool anythingRead = false;
    bool overflowed = false;
    bool endedByLineFeed = false;
    for (;;) {
        int c = std::getchar();
        if (c == EOF) break;
        anythingRead = true;
        if (c == '\n') {
            endedByLineFeed = true;
            break;
        }
        // The last slot takes one character more than a line may hold, so that
        // a carriage return ending a line of full length is still seen and
        // dropped below instead of making the line too long.
        if (length < LINE_BUFFER_SIZE)
            buffer[length++] = static_cast<char>(c);
        else
            overflowed = true;
    }
    if (!anythingRead) return LineStatus::END_OF_INPUT;
    if (endedByLineFeed && length > 0 && buffer[length - 1] == '\r') --length;
    // A cut line could execute a wrong move list, so a long line is skipped whole.
    if (overflowed || length >= LINE_BUFFER_SIZE) {
        length = 0;
        buffer[0] = '\0';
        return LineStatus::TOO_LONG;
    }
    buffer[length] = '\0';
    return LineStatus::LINE;
}
