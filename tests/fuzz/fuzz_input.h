// SPDX-License-Identifier: GPL-3.0-or-later
// Runs arbitrary bytes through the command processor as the lines of a session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Runs the lines in order and checks the engine's position after each: once a
// position command has taken, it must stay sound, and a search must leave it
// as it was. Empty when it did; otherwise the first fault and its line.
std::string runCommandStream(const uint8_t* data, size_t size);
