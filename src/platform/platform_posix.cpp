// SPDX-License-Identifier: GPL-3.0-or-later
// The operating-system services for Linux and other POSIX systems.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include "platform/platform.h"

namespace {

constexpr uint64_t NANOSECONDS_PER_SECOND = 1000000000;
// The transparent huge page size of x86-64 and of most other 64-bit systems.
constexpr size_t HUGE_PAGE_SIZE = size_t{2} << 20;
#if defined(__x86_64__) || defined(__i386__)
// Flush-to-zero (bit 15) and denormals-are-zero (bit 6) of MXCSR.
constexpr unsigned DENORMALS_TO_ZERO_BITS = 0x8040;
#elif defined(__aarch64__)
// Flush-to-zero (bit 24) of FPCR: on 64-bit ARM it turns denormal results and
// denormal operands alike into zero.
constexpr uint64_t FPCR_FLUSH_TO_ZERO_BIT = uint64_t{1} << 24;
#endif

} // namespace

// Other processors keep their default: the engine counts in integers, so the
// setting only guards against slow denormal arithmetic, never changes a result.
void setFlushDenormalsToZero() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_setcsr(_mm_getcsr() | DENORMALS_TO_ZERO_BITS);
#elif defined(__aarch64__)
    uint64_t control;
    __asm__ volatile("mrs %0, fpcr" : "=r"(control));
    __asm__ volatile("msr fpcr, %0" : : "r"(control | FPCR_FLUSH_TO_ZERO_BIT));
#endif
}

bool standardInputIsConsole() { return isatty(STDIN_FILENO) == 1; }

// A terminal has no window or mouse events to switch off; only the typed-ahead
// input is thrown away.
void discardConsoleTypeAhead() { tcflush(STDIN_FILENO, TCIFLUSH); }

// Only a pipe (or socket) is counted: like the pipe service on Windows, a
// regular file as standard input reports nothing waiting, so a search never
// runs ahead into the rest of a command file.
uint64_t standardInputBytesWaiting() {
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) != 0 ||
        !(S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
        return 0;
    int bytes = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &bytes) != 0 || bytes < 0) return 0;
    return static_cast<uint64_t>(bytes);
}

bool standardInputClosed() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) != 1) return false;
    return (input.revents & POLLHUP) != 0 && standardInputBytesWaiting() == 0;
}

uint64_t performanceCounter() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * NANOSECONDS_PER_SECOND +
           static_cast<uint64_t>(now.tv_nsec);
}

uint64_t performanceFrequency() { return NANOSECONDS_PER_SECOND; }

// Mapped with room to spare so that the block can start on a huge-page
// boundary; the system then backs it with huge pages where it allows them.
void* allocateLargeBlock(size_t bytes) {
    const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    bytes = (bytes + pageSize - 1) / pageSize * pageSize;
    const size_t mapped = bytes + HUGE_PAGE_SIZE;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return nullptr;
    const uintptr_t address = reinterpret_cast<uintptr_t>(start);
    const uintptr_t aligned = (address + HUGE_PAGE_SIZE - 1) & ~uintptr_t{HUGE_PAGE_SIZE - 1};
    const size_t head = aligned - address;
    if (head > 0) munmap(start, head);
    if (mapped - head > bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), mapped - head - bytes);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
    // Every page is put in place now, zeroed once by the system, so that the
    // first search does not pay for them one fault at a time; where the
    // system cannot populate a mapping, a write to each page does it.
#ifdef MADV_POPULATE_WRITE
    if (madvise(block, bytes, MADV_POPULATE_WRITE) == 0) return block;
#endif
    for (size_t offset = 0; offset < bytes; offset += pageSize)
        static_cast<volatile char*>(block)[offset] = 0;
    return block;
}

void freeLargeBlock(void* block, size_t bytes) {
    if (block != nullptr) munmap(block, bytes);
}
