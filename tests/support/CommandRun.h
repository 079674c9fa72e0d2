#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace gktest {

// What a shell command printed (stdout and stderr together) and its exit code (-1 when a signal
// ended it or it could not start).
struct CommandResult {
    int exitCode = -1;
    std::string output;
};

inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace gktest
