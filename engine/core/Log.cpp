/*
 * Formats each message as one line, appends it to an optional capture string, and prints it to
 * stderr if its level reaches the threshold.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace loom {

namespace {
LogLevel g_threshold = LogLevel::Info;
std::string* g_capture = nullptr;
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}
}  // namespace

void logWrite(LogLevel level, const std::string& tag, const std::string& message) {
    std::string line = std::string(levelName(level)) + " " + tag + ": " + message;
    // Capture comes before the threshold check, so it also receives lines that are not printed.
    if (g_capture) *g_capture += line + "\n";
    if (level < g_threshold) return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void setLogThreshold(LogLevel level) { g_threshold = level; }
void setLogCapture(std::string* capture) { g_capture = capture; }

}  // namespace loom
