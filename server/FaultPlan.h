#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/Fault.h"

namespace gkserver {

// The faults waiting to be played, first match first. Safe across the server's threads.
class FaultPlan {
public:
    void add(const Fault& fault);
    void clear();
    // The fault for this request, counting one meeting; none when no fault waits for it.
    std::optional<Fault> take(const std::string& command);
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<Fault> faults_;
};

}  // namespace gkserver
