/*
 * Drives two lists of callbacks from one frame step: per-frame updates kept sorted by priority,
 * and timers that gather scaled time until their delay or interval is reached. Removal only flags
 * an entry; compact takes the flagged ones out once no update is running, so callbacks may
 * unschedule entries that are still being walked. Pausing is stored by target rather than by
 * entry, so it holds back a target's update and its timers together. Targets are bare addresses
 * that are not owned here, so a target has to be unscheduled before its address is freed or
 * reused.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <iterator>

namespace loom {

namespace {
// Sums of fixed frame times never land exactly on an interval; accept the last ulps.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// inDelay decides whether elapsed is measured against delay or interval. Timers are shared so that
// the list copied in update keeps one alive after it has left timers_.
struct Scheduler::Timer {
    Callback callback;
    const void* target = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned timesFired = 0;
    // The frame it was (re)made in, when that was during a frame: its time starts with the next.
    uint64_t madeInFrame = 0;
    bool inDelay = false;
    bool removed = false;
};

struct Scheduler::UpdateEntry {
    Callback callback;
    const void* target = nullptr;
    int priority = 0;
    uint64_t arrival = 0;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Adds an unpaused state for an unknown target. pausedTarget only looks up, so asking leaves no
// entry behind.
Scheduler::TargetState& Scheduler::stateFor(const void* target) { return targets_[target]; }

bool Scheduler::pausedTarget(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    for (auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            // A live timer is changed in place: it keeps its spot in the firing order, but its
            // time and its count start over.
            timer->callback = std::move(callback);
            timer->interval = interval < 0 ? 0 : interval;
            timer->repeat = repeat;
            timer->delay = delay;
            timer->inDelay = delay > 0;
            timer->elapsed = 0;
            timer->timesFired = 0;
            timer->madeInFrame = updating_ ? frame_ : 0;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = interval < 0 ? 0 : interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->inDelay = delay > 0;
    timer->madeInFrame = updating_ ? frame_ : 0;
    timers_.push_back(std::move(timer));
    // Passing paused as false does not resume a target that is already paused.
    TargetState& state = stateFor(target);
    if (paused) state.paused = true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            timer->removed = true;
            needsCompact_ = true;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto& timer : timers_)
        if (!timer->removed && timer->target == target && timer->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    if (!callback) return;
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            // With the same priority the entry keeps its place. A new priority needs a new place
            // in the sorted list, so the old entry is flagged and another is inserted.
            if (entry->priority == priority) {
                entry->callback = std::move(callback);
                return;
            }
            entry->removed = true;
            needsCompact_ = true;
        }
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    entry->arrival = arrival_++;
    // upper_bound finds the place after entries of equal priority, so ties keep their arrival
    // order: with priorities 0, 0, 5 a new 0 goes in at index 2.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
        return a->priority < b->priority;
    });
    updates_.insert(at, std::move(entry));
    TargetState& state = stateFor(target);
    if (paused) state.paused = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            entry->removed = true;
            needsCompact_ = true;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::hasUpdate(const void* target) const {
    for (const auto& entry : updates_)
        if (!entry->removed && entry->target == target) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : timers_)
        if (timer->target == target) timer->removed = true;
    for (auto& entry : updates_)
        if (entry->target == target) entry->removed = true;
    // The pause goes with the state, so a target scheduled again later starts unpaused unless it
    // asks otherwise.
    targets_.erase(target);
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) timer->removed = true;
    for (auto& entry : updates_) entry->removed = true;
    targets_.clear();
    needsCompact_ = true;
    if (!updating_) compact();
}

// Records the pause even for a target with nothing scheduled, so what it schedules later is held
// back too.
void Scheduler::pauseTarget(const void* target) { stateFor(target).paused = true; }

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const { return pausedTarget(target); }

namespace {
// Moves the removed entries out, so they are destroyed only after the list is whole again: a
// callback's last release may free a node whose destructor unschedules its own entries.
template <class Entry>
std::vector<std::shared_ptr<Entry>> takeRemoved(std::vector<std::shared_ptr<Entry>>& entries) {
    // The partition has to be stable, since the order of the live entries is the order in which
    // they run.
    auto removed =
        std::stable_partition(entries.begin(), entries.end(), [](const auto& e) { return !e->removed; });
    std::vector<std::shared_ptr<Entry>> taken(std::make_move_iterator(removed),
                                              std::make_move_iterator(entries.end()));
    entries.erase(removed, entries.end());
    return taken;
}
}  // namespace

void Scheduler::compact() {
    if (!needsCompact_) return;
    // Cleared before the dropped entries die at the end of this function, so a destructor that
    // flags more entries can set it again and run a compact of its own.
    needsCompact_ = false;
    auto droppedTimers = takeRemoved(timers_);
    auto droppedUpdates = takeRemoved(updates_);
}

void Scheduler::update(float rawDt) {
    // A time scale of 0 does not stop the callbacks: updates still run, with a dt of 0.
    double dt = double(rawDt) * timeScale_;
    // Raised before any callback runs, so the first frame is 1 and a madeInFrame of 0, set outside
    // a frame, does not match it.
    ++frame_;
    ++updating_;
    // Work on copies: callbacks may schedule or unschedule anything, including themselves. What is
    // scheduled during this frame first runs in the next one.
    std::vector<std::shared_ptr<UpdateEntry>> updates = updates_;
    for (auto& entry : updates) {
        // Checked when the entry's turn comes, so one that an earlier callback of this frame
        // removed or paused is skipped.
        if (entry->removed || pausedTarget(entry->target)) continue;
        entry->callback(float(dt));
    }
    // Copied after the updates have run, so timers they made are in this list; madeInFrame holds
    // those back until the next frame.
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (auto& timer : timers) {
        if (timer->removed || timer->madeInFrame == frame_ || pausedTarget(timer->target)) continue;
        timer->elapsed += dt;
        // The end of the delay is itself a firing: delay 1 and interval 0.5 fire at 1, 1.5, 2 and
        // so on.
        if (timer->inDelay) {
            if (timer->elapsed + kTimeEpsilon < timer->delay) continue;
            timer->inDelay = false;
        } else if (timer->elapsed + kTimeEpsilon < timer->interval) {
            continue;
        }
        double fired = timer->elapsed;
        // The overshoot is handed to the callback, not carried over: with interval 0.5 and frames
        // of 0.2 the timer fires with 0.6, then counts from 0 again.
        timer->elapsed = 0;
        // timesFired is read before it is raised: with repeat 2 the firings see 0, 1 and 2, and
        // the third is the last.
        bool last = timer->repeat != kRepeatForever && timer->timesFired >= timer->repeat;
        ++timer->timesFired;
        if (last) {
            // Flagged before the callback runs, so a callback that schedules its own key again
            // gets a new timer instead of changing this spent one.
            timer->removed = true;
            needsCompact_ = true;
        }
        // Keep the callable alive even if the callback unschedules its own timer.
        Callback callback = timer->callback;
        callback(float(fired));
    }
    // updating_ is a count, so an update started from inside a callback leaves the compacting to
    // the outermost one.
    --updating_;
    if (!updating_) compact();
}

}  // namespace loom
