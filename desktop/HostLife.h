#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// One life of the desktop host under the soak: started as a child process in a writable
// directory with its output on a pipe, read line by line, and ended by its own exit or by
// `kill -9`. Used by SoakRun.
class HostLife {
public:
    enum class Read { Line, Ended, Silent };
    // The exit code of a child that could not start the host.
    static constexpr int kCannotRun = 127;

    ~HostLife();

    // Starts `host` with `arguments`, GK_WRITABLE_DIR set to `writableDir`; false when it cannot.
    bool start(const std::string& host, const std::vector<std::string>& arguments,
               const std::string& writableDir);
    // The next line of output, without its end; Silent when none came within the time.
    Read readLine(int timeoutMs, std::string* line);
    void killNow();
    // Waits for the end; true with the exit code when it exited, false when a signal ended it
    // (the signal in `code`).
    bool wait(int* code);

private:
    bool fillBuffer(int timeoutMs);

    pid_t child = -1;
    int output = -1;
    std::string buffered;
    bool ended = false;
};
