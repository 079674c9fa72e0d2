/*
 * Keeps a mutex-guarded list of faults in the order they were added and hands out the first that
 * fits a command.
 */
#include "server/FaultPlan.h"

namespace gkserver {

void FaultPlan::add(const Fault& fault) {
    if (fault.times == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(fault);
}

void FaultPlan::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultPlan::take(const std::string& command) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto fault = faults_.begin(); fault != faults_.end(); ++fault) {
        if (fault->command != "*" && fault->command != command) continue;
        Fault met = *fault;
        // With times 2 the first take leaves 1 and the second erases the entry; -1 is never
        // counted down.
        if (fault->times > 0 && --fault->times == 0) faults_.erase(fault);
        return met;
    }
    return std::nullopt;
}

bool FaultPlan::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_.empty();
}

}  // namespace gkserver
