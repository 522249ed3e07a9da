# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# One self-contained file that runs on any 64-bit ARM Linux, whatever its C
# library (a mobile chess app loads it as an engine binary).
set(KORVANE_STATIC ON CACHE BOOL "" FORCE)
# The tests run on the build machine against the native build; the ARM
# binaries are checked end to end under qemu-aarch64.
set(KORVANE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
