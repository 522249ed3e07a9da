// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/engine_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a child program with its standard streams on pipes and lets a test talk to it under
// deadlines. Reading happens in collectOutput alone, which appends to two buffers; write and
// waitForExit call it while they wait, so a child blocked on a full output pipe can move on.
// readUntil hands out the output buffer piece by piece, with readOffset_ marking what was already
// returned. A descriptor of -1 means closed, and the methods test for it.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll would take a negative timeout as no limit. Less than a whole
// millisecond counts as expired.
int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A closed engine must show up as a failed write, not kill the test runner.
void ignoreBrokenPipes() {
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

} // namespace

EngineProcess::EngineProcess(const std::string& path, const std::vector<std::string>& arguments) {
    ignoreBrokenPipes();
    int inputPipe[2], outputPipe[2], errorPipe[2];
    // Close-on-exec keeps the pipe ends out of the child; only the dup2 copies, which lose the
    // flag, survive. A child holding the write end of its own input would never see it end.
    if (pipe2(inputPipe, O_CLOEXEC) != 0) return;
    if (pipe2(outputPipe, O_CLOEXEC) != 0) {
        close(inputPipe[0]);
        close(inputPipe[1]);
        return;
    }
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        for (int fd : {inputPipe[0], inputPipe[1], outputPipe[0], outputPipe[1]}) close(fd);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);

    // The child's ends must be closed here too, or reading its output would never reach an end.
    close(inputPipe[0]);
    close(outputPipe[1]);
    close(errorPipe[1]);
    input_ = inputPipe[1];
    outputFd_ = outputPipe[0];
    errorFd_ = errorPipe[0];
    // A full pipe must give EAGAIN rather than block, so that write can drain the child's output
    // and keep its deadline.
    fcntl(input_, F_SETFL, O_NONBLOCK);
    if (pid_ <= 0) {
        closeDescriptor(input_);
        closeDescriptor(outputFd_);
        closeDescriptor(errorFd_);
    }
}

EngineProcess::~EngineProcess() {
    closeDescriptor(input_);
    // Once exitStatus_ is set the child has been reaped and its pid may belong to another process,
    // so it must not be signalled.
    if (pid_ > 0 && !exitStatus_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    closeDescriptor(outputFd_);
    closeDescriptor(errorFd_);
}

void EngineProcess::closeDescriptor(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// On false, part of the bytes may already have been sent.
bool EngineProcess::write(std::string_view bytes, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (!bytes.empty()) {
        if (input_ < 0) return false;
        ssize_t written = ::write(input_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
        // The pipe is full: keep reading the child's output so that it can
        // go on reading its input.
        if (millisecondsLeft(deadline) == 0) return false;
        pollfd writable{input_, POLLOUT, 0};
        if (poll(&writable, 1, 0) == 0 && !collectOutput(10ms)) usleep(1000);
    }
    return true;
}

void EngineProcess::closeInput() { closeDescriptor(input_); }

// Returns false only when both streams are closed, and then without waiting, so callers that loop
// must sleep themselves. True does not mean that anything arrived.
bool EngineProcess::collectOutput(std::chrono::milliseconds timeout) {
    // poll skips negative descriptors, so a stream that has ended can stay in the array.
    pollfd streams[2] = {{outputFd_, POLLIN, 0}, {errorFd_, POLLIN, 0}};
    if (outputFd_ < 0 && errorFd_ < 0) return false;
    int ready = poll(streams, 2, static_cast<int>(timeout.count()));
    if (ready <= 0) return true;
    char chunk[4096];
    for (pollfd& stream : streams) {
        if (stream.fd < 0 || stream.revents == 0) continue;
        ssize_t count = read(stream.fd, chunk, sizeof chunk);
        if (count > 0) {
            (stream.fd == outputFd_ ? output_ : errors_).append(chunk, static_cast<size_t>(count));
        } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
            closeDescriptor(stream.fd == outputFd_ ? outputFd_ : errorFd_);
        }
    }
    return true;
}

std::optional<std::string> EngineProcess::readUntil(std::string_view marker,
                                                    std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        // The buffer is searched before the deadline is checked, so text already received is found
        // even after the child has closed its output. On failure readOffset_ stays, and the next
        // call sees the same text again.
        size_t found = output_.find(marker, readOffset_);
        if (found != std::string::npos) {
            size_t end = found + marker.size();
            std::string text = output_.substr(readOffset_, end - readOffset_);
            readOffset_ = end;
            return text;
        }
        int left = millisecondsLeft(deadline);
        if (left == 0 || outputFd_ < 0) return std::nullopt;
        collectOutput(std::chrono::milliseconds(left));
    }
}

std::optional<int> EngineProcess::waitForExit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    auto deadline = Clock::now() + timeout;
    while (!exitStatus_) {
        int status = 0;
        pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            // Death by a signal is stored as a negative number: SIGKILL, 9, gives -9.
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        } else {
            if (millisecondsLeft(deadline) == 0) return std::nullopt;
            if (!collectOutput(10ms)) usleep(10000);
        }
    }
    // The child is gone: whatever it wrote is in the pipes, up to their end
    // (unless a process it started still holds them open).
    while ((outputFd_ >= 0 || errorFd_ >= 0) && millisecondsLeft(deadline) > 0)
        collectOutput(std::chrono::milliseconds(millisecondsLeft(deadline)));
    return exitStatus_;
}

ProgramRun runProgram(const std::string& path, const std::vector<std::string>& arguments) {
    EngineProcess program(path, arguments);
    // With its input ended at once, a program that reads it cannot wait for more.
    program.closeInput();
    ProgramRun run;
    run.status = program.waitForExit();
    run.output = program.unreadOutput();
    run.errors = program.errorOutput();
    return run;
}
