#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace loom {

// Runs per-frame updates and interval callbacks on the director's virtual time. Targets are plain
// addresses: nodes use themselves, services may use any stable address.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    // Repeat count that never ends.
    static constexpr unsigned kRepeatForever = UINT_MAX;
    // Update priority the action manager takes so that actions run before node updates.
    static constexpr int kSystemPriority = INT_MIN;

    Scheduler();
    ~Scheduler();

    // Interval callback: fires after `delay`, then each time `interval` has passed, `repeat` more
    // times (kRepeatForever: until unscheduled). A frame longer than the interval fires it once
    // with everything that elapsed. Time counts from the next frame when it is made inside one,
    // as it does for actions. Scheduling the same key for the same target again replaces its
    // interval, repeat and delay.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    // Once after `delay`.
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0, 0, delay, false, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update; lower priority runs first, ties in the order they were scheduled.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // One frame: updates by priority, then interval callbacks in the order they were scheduled.
    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetState {
        bool paused = false;
    };

    TargetState& stateFor(const void* target);
    bool pausedTarget(const void* target) const;
    void compact();

    std::vector<std::shared_ptr<UpdateEntry>> updates_;  // sorted by priority, then arrival
    std::vector<std::shared_ptr<Timer>> timers_;         // in arrival order
    std::unordered_map<const void*, TargetState> targets_;
    float timeScale_ = 1.0f;
    uint64_t arrival_ = 0;
    uint64_t frame_ = 0;  // frames stepped so far
    int updating_ = 0;
    bool needsCompact_ = false;
};

}  // namespace loom
