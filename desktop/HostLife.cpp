/*
 * Runs a program as a child process and turns its merged standard output and error into lines.
 * After start, readLine serves lines from a buffer that fillBuffer tops up from the pipe, and wait
 * reaps the child. Ended comes once the pipe has closed and the buffer is empty.
 */
#include "desktop/HostLife.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

HostLife::~HostLife() {
    if (child > 0) {
        killNow();
        int ignored = 0;
        wait(&ignored);
    }
    if (output >= 0) close(output);
}

bool HostLife::start(const std::string& host, const std::vector<std::string>& arguments,
                     const std::string& writableDir) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(host.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        setenv("GK_WRITABLE_DIR", writableDir.c_str(), 1);
        execv(host.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio flushing
        // inherited from the parent.
        _exit(kCannotRun);
    }
    // The parent must drop its write end, or read would not see the end of output when the child
    // exits.
    close(pipeEnds[1]);
    output = pipeEnds[0];
    return true;
}

bool HostLife::fillBuffer(int timeoutMs) {
    pollfd ready{output, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return false;
    char chunk[4096];
    const ssize_t got = read(output, chunk, sizeof chunk);
    if (got <= 0) {
        ended = true;
        return false;
    }
    buffered.append(chunk, static_cast<size_t>(got));
    return true;
}

HostLife::Read HostLife::readLine(int timeoutMs, std::string* line) {
    for (;;) {
        const size_t end = buffered.find('\n');
        if (end != std::string::npos) {
            *line = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            return Read::Line;
        }
        if (ended || output < 0) {
            if (buffered.empty()) return Read::Ended;
            *line = buffered;
            buffered.clear();
            return Read::Line;
        }
        // The timeout starts afresh after each chunk, so a line arriving in pieces can take longer
        // than timeoutMs. At the end of output the loop goes round again to hand out an unfinished
        // last line.
        if (!fillBuffer(timeoutMs) && !ended) return Read::Silent;
    }
}

void HostLife::killNow() {
    if (child > 0) kill(child, SIGKILL);
}

bool HostLife::wait(int* code) {
    if (child <= 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Forgetting the pid keeps killNow and the destructor from signalling a later process with the
    // same number.
    child = -1;
    if (WIFEXITED(status)) {
        *code = WEXITSTATUS(status);
        return true;
    }
    *code = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    return false;
}
