/*
 * Reports an unreadable number as an empty optional, distinct from a real 0, and records refusals
 * in the reply.
 */
#include "server/CommandContext.h"

#include "server/WholeNumber.h"

namespace gkserver {

std::optional<int> CommandContext::number(const std::string& key) const {
    int parsed = 0;
    if (!readWholeNumber(params.get(key), parsed)) return std::nullopt;
    return parsed;
}

bool CommandContext::fail(int status, const std::string& reason) {
    reply.refuse(status, reason);
    return false;
}

}  // namespace gkserver
