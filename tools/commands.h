// SPDX-License-Identifier: GPL-3.0-or-later
// Subcommands of the developer tool. Each gets the arguments after its name
// and returns the process exit status.
#pragma once

#include "board/position.h"

int perftCommand(int argc, char** argv);
int divideCommand(int argc, char** argv);
int movesCommand(int argc, char** argv);
int genCommand(int argc, char** argv);
int sanCommand(int argc, char** argv);
int seeCommand(int argc, char** argv);
int evalCommand(int argc, char** argv);
int evalspeedCommand(int argc, char** argv);
int benchCommand(int argc, char** argv);
int fenCommand(int argc, char** argv);
int versionCommand(int argc, char** argv);

// Exit status for bad arguments or a refused FEN.
constexpr int USAGE_ERROR = 2;

// Prints a one-line error on standard error and returns USAGE_ERROR.
int usageError(const char* message);
// Reads a FEN argument into pos; false (after printing the error) when refused.
bool loadFenArgument(const char* text, Position& pos);
// Reads a move argument, in the position command's coordinate text, as a legal
// move of pos; false (after printing the error) when it names none.
bool loadMoveArgument(const char* text, Position& pos, Move& move);
// Reads a search or perft depth from minimum to MAX_TOOL_DEPTH; false (after
// printing the error) when the text is not such a number.
bool parseDepthArgument(const char* text, int minimum, int& depth);

constexpr int MAX_TOOL_DEPTH = 64;
