// SPDX-License-Identifier: GPL-3.0-or-later
// A built program run as a child process with pipes on its standard streams,
// as a chess interface runs the engine. Every wait is bounded, and a child
// still running when the object goes is killed.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

using namespace std::chrono_literals;

// Long enough for a loaded machine, short enough that a hang fails the test.
constexpr std::chrono::milliseconds DEFAULT_TIMEOUT = 10s;

class EngineProcess {
  public:
    explicit EngineProcess(const std::string& path, const std::vector<std::string>& arguments = {});
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // The child is running (it was started; it may have exited since).
    bool started() const { return pid_ > 0; }

    // Writes bytes to the child's standard input; false when they could not
    // all be written in time (or the child has closed its end).
    bool write(std::string_view bytes, std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    bool writeLine(std::string_view line) { return write(std::string(line) + "\n"); }
    // Closes the child's standard input: the end of its input.
    void closeInput();

    // Reads standard output until the unread text holds marker, then returns
    // the unread text up to and including it and marks it read. Returns
    // nothing when the marker did not come in time or the output ended first.
    std::optional<std::string> readUntil(std::string_view marker,
                                         std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    // The next line of standard output, without its line feed.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT) {
        auto line = readUntil("\n", timeout);
        if (line) line->pop_back();
        return line;
    }
    // Standard output not yet returned by a read; after waitForExit it holds
    // everything the child wrote.
    std::string unreadOutput() const { return output_.substr(readOffset_); }
    // Everything the child wrote to standard error so far.
    const std::string& errorOutput() const { return errors_; }

    // Waits for the child to end, collecting its output meanwhile. The exit
    // status, or minus the signal number that ended it; nothing on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

  private:
    // Waits up to timeout for output and reads what is there; false when
    // both output streams have ended.
    bool collectOutput(std::chrono::milliseconds timeout);
    void closeDescriptor(int& fd);

    pid_t pid_ = -1;
    int input_ = -1;
    int outputFd_ = -1;
    int errorFd_ = -1;
    std::optional<int> exitStatus_;
    std::string output_;
    std::string errors_;
    size_t readOffset_ = 0;
};

// Runs a program to its end with no input; its exit status (nothing when it
// did not end in time), standard output and standard error.
struct ProgramRun {
    std::optional<int> status;
    std::string output;
    std::string errors;
};
ProgramRun runProgram(const std::string& path, const std::vector<std::string>& arguments);
