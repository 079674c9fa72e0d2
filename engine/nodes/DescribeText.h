#pragma once

#include <cstdio>
#include <string>

#include "engine/core/Types.h"

namespace loom {

// Small formatters for the ` key="value"` pairs that scene elements add to scene dumps.
namespace describe {

// Quotes and escapes a text so a dump stays one line per node.
inline std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

inline std::string field(const char* key, const std::string& text) {
    return std::string(" ") + key + "=" + quoted(text);
}

inline std::string number(const char* key, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %s=%g", key, value);
    return buffer;
}

inline std::string color(const char* key, const Rgba8& c) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %s=(%d,%d,%d,%d)", key, c.r, c.g, c.b, c.a);
    return buffer;
}

inline std::string rect(const char* key, const Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " %s=(%g,%g,%g,%g)", key, r.origin.x, r.origin.y, r.size.width,
                  r.size.height);
    return buffer;
}

}  // namespace describe
}  // namespace loom
