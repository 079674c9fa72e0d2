#include "server/CommandContext.h"

#include <charconv>

namespace gkserver {

std::optional<int> CommandContext::number(const std::string& key) const {
    const std::string value = params.get(key);
    if (value.empty()) return std::nullopt;
    int parsed = 0;
    const char* last = value.data() + value.size();
    const auto result = std::from_chars(value.data(), last, parsed);
    if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
    return parsed;
}

bool CommandContext::fail(int status, const std::string& reason) {
    reply.refuse(status, reason);
    return false;
}

}  // namespace gkserver
