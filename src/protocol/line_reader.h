// SPDX-License-Identifier: GPL-3.0-or-later
// Line input from standard input, one character at a time so that nothing
// beyond the current line is taken out of the pipe.
#pragma once

#include <cstddef>

// A line holds at most LINE_BUFFER_SIZE - 1 characters.
constexpr size_t LINE_BUFFER_SIZE = 16384;

enum class LineStatus { LINE, TOO_LONG, END_OF_INPUT };

// Reads the next line into buffer, without its line feed and without a
// carriage return directly before it, and ends it with a zero. A line too long
// for the buffer is read to its end and discarded. A last line without a line
// feed is a line; END_OF_INPUT means nothing at all was left to read.
LineStatus readLine(char (&buffer)[LINE_BUFFER_SIZE], size_t& length);
