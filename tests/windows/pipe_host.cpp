// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program with a Windows pipe as its standard input and relays this
// process's own input into that pipe. Under wine the standard input of a
// Windows program started from Linux is a Unix pipe, which the pipe services
// cannot inspect; a real Windows pipe lets the checks exercise the engine's
// input poll as a Windows GUI would.
#include <windows.h>

#include <string>

namespace {

HANDLE relayOutput;

// Copies this process's input into the child's pipe until the input ends.
DWORD WINAPI relayInput(LPVOID) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[4096];
    DWORD received, written;
    while (ReadFile(input, buffer, sizeof buffer, &received, nullptr) && received > 0)
        if (!WriteFile(relayOutput, buffer, received, &written, nullptr)) break;
    CloseHandle(relayOutput);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE childInput;
    if (!CreatePipe(&childInput, &relayOutput, &inheritable, 0)) return 3;
    SetHandleInformation(relayOutput, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &child))
        return 4;
    CloseHandle(childInput);

    // The child may end before its input does (quit): its exit ends the host.
    CreateThread(nullptr, 0, relayInput, nullptr, 0, nullptr);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(child.hProcess, &exitCode);
    ExitProcess(exitCode);
}
