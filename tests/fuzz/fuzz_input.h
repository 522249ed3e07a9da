// Runs arbitrary bytes through the command processor as the lines of a session.
#pragma once

#include <cstddef>
#include <cstdint>

void runCommandStream(const uint8_t* data, size_t size);
