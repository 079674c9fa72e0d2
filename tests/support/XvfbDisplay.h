/*
 * The constructor spawns the server and blocks until it reports its display number through a pipe.
 * A filled name_ marks success; otherwise name_ stays empty and error_ holds the reason. DISPLAY
 * changes only on success, so the destructor also goes by name_ when deciding whether to restore
 * it. That variable belongs to the whole process, so objects that overlap must end in the reverse
 * order of their start.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace gktest {

// An X server of the test's own: Debian's Xvfb (no screen, no GPU) on a free display number,
// which $DISPLAY names while it runs. Stopped, and $DISPLAY given back, when it goes.
class XvfbDisplay {
public:
    // Limits each wait on the pipe, not the whole start: the time begins again after every byte
    // read.
    static constexpr int kStartMilliseconds = 20000;

    explicit XvfbDisplay(int width = 1280, int height = 1400) {
        int ready[2];
        if (pipe(ready) != 0) {
            error_ = "no pipe";
            return;
        }
        // Xvfb picks a free number and writes it here once it listens.
        const std::string fd = std::to_string(ready[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its own write end. While that stayed open, a server that exits early
        // would cause no end of file, and the read loop would sit out the full timeout.
        close(ready[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(ready[0]);
            error_ = "Xvfb does not start (is the xvfb package installed?)";
            return;
        }
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, kStartMilliseconds) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty()) {
            error_ = "Xvfb gave no display number";
            stop();
            return;
        }
        name_ = ":" + number;
        // The old value is copied before setenv, which may invalidate the pointer from getenv. The
        // flag tells a variable that was unset from one that was set but empty.
        if (const char* before = getenv("DISPLAY")) {
            hadDisplay_ = true;
            oldDisplay_ = before;
        }
        setenv("DISPLAY", name_.c_str(), 1);
    }
    ~XvfbDisplay() {
        stop();
        if (name_.empty()) return;
        if (hadDisplay_)
            setenv("DISPLAY", oldDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool started() const { return !name_.empty(); }
    // ":3"
    const std::string& name() const { return name_; }
    const std::string& error() const { return error_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaps the child, so no zombie is left and the server is gone before DISPLAY is restored.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
    bool hadDisplay_ = false;
    std::string oldDisplay_;
};

}  // namespace gktest
