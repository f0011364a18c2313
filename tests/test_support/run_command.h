// Runs a shell command line as a user would and collects what it printed (standard error
// joined to standard output, including that of programs it left running) and its exit status.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace hd::testing_support {

struct CommandOutcome {
    int status = -1;  // -1 when it did not exit normally
    std::string out;
};

inline CommandOutcome RunCommand(const std::string& commandLine) {
    CommandOutcome outcome;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer;
    while (const auto read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        outcome.out.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace hd::testing_support
