// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer on Windows: the console and pipe services of the standard
// input handle, and the performance counter.
#include <windows.h>
#include <xmmintrin.h>

#include "platform/platform.h"

namespace {

HANDLE standardInputHandle() {
    static HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    return handle;
}

} // namespace

void setFlushDenormalsToZero() { _mm_setcsr(_mm_getcsr() | 0x8040); }

bool standardInputIsConsole() {
    DWORD mode;
    return GetConsoleMode(standardInputHandle(), &mode) != 0;
}

void discardConsoleTypeAhead() {
    DWORD mode;
    if (!GetConsoleMode(standardInputHandle(), &mode)) return;
    SetConsoleMode(standardInputHandle(), mode & ~DWORD{ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT});
    FlushConsoleInputBuffer(standardInputHandle());
}

uint64_t standardInputBytesWaiting() {
    DWORD available = 0;
    if (!PeekNamedPipe(standardInputHandle(), nullptr, 0, nullptr, &available, nullptr)) return 0;
    return available;
}

bool standardInputClosed() {
    DWORD available = 0;
    if (PeekNamedPipe(standardInputHandle(), nullptr, 0, nullptr, &available, nullptr))
        return false;
    return GetLastError() == ERROR_BROKEN_PIPE;
}

uint64_t performanceCounter() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<uint64_t>(counter.QuadPart);
}

uint64_t performanceFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<uint64_t>(frequency.QuadPart);
}

// Large pages need a privilege that ordinary accounts lack, so the block is
// committed memory in normal pages, which the system hands out zero-filled.
// A write to each page puts it in place now rather than during the first
// search.
void* allocateLargeBlock(size_t bytes) {
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) return nullptr;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    for (size_t offset = 0; offset < bytes; offset += system.dwPageSize)
        static_cast<volatile char*>(block)[offset] = 0;
    return block;
}

void freeLargeBlock(void* block, size_t /*bytes*/) {
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}
