// SPDX-License-Identifier: GPL-3.0-or-later
// The UCI front end: command loop, tokenizer, the commands and the input poll.
#pragma once

#include <string_view>
#include <vector>

#include "board/position.h"

using TokenList = std::vector<std::string_view>;

// The engine's own game position, set only by the position command.
extern Position currentPosition;

// The maximal runs of text that hold no character of delimiters, in order.
TokenList tokenize(std::string_view text, std::string_view delimiters);

// Reads one line from standard input and executes it; at the end of input the
// process ends.
void processCommand();
// Reads one line from standard input and executes it; false at the end of
// input, when nothing was left to read.
bool readAndExecuteCommand();
// Executes one command line (without its line feed).
void executeCommandLine(std::string_view line);
[[noreturn]] void commandLoop();

void positionCommand(const TokenList& tokens);
void goCommand(const TokenList& tokens);

// Runs the command lines waiting in a pipe: the search's input poll, which
// the go command hands it. A stop or quit among them ends the search.
void pollInput();
// Set while a search runs that only a stop ends (go infinite, or a go with
// neither a clock nor a depth): with nobody left to send stop, the poll then
// takes a closed standard input for one.
extern bool endOfInputStopsSearch;
// From now on the poll only checks the clock: for programs that search without
// reading commands.
void ignoreInputDuringSearch();
