#pragma once

#include <string>

namespace loom {

enum class LogLevel { Debug, Info, Warn, Error };

// The system log. Messages below the threshold (Info unless set) are dropped; tests can capture
// what is written.
void logWrite(LogLevel level, const std::string& tag, const std::string& message);
void setLogThreshold(LogLevel level);
// When set, every written line is also appended here ("<level> <tag>: <message>").
void setLogCapture(std::string* capture);

}  // namespace loom
