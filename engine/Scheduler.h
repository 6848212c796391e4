#pragma once
// Per-frame updates and timers, per target. Targets are not retained: a node drops its
// entries when it is cleaned up or destroyed. Any call-back may schedule or unschedule
// anything, itself included, pause its target or destroy it; entries removed during an
// update do not run again, entries added during an update first run in the next one.
//
// Each frame runs, in this order: the per-frame updates by priority (lower first, ties in
// order of scheduling), then the timers in order of scheduling.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Ref;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler() = default;
    ~Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The target's per-frame update, called with the frame's dt. Scheduling again
    // replaces the function (and moves it when the priority changes).
    void scheduleUpdate(Ref* target, std::function<void(float)> fn, int priority);
    void unscheduleUpdate(Ref* target);

    // A timer. interval 0 fires every frame; otherwise as many times as whole intervals
    // have elapsed, so one long frame can fire it several times. The first firing comes
    // `delay` seconds after scheduling (or one interval when delay is 0); it fires
    // repeat + 1 times in all (kRepeatForever: until unscheduled). The function gets the
    // time since its last call: the real time for every-frame timers, the nominal period
    // (delay, then interval) for interval timers. Scheduling an existing key replaces it
    // and starts it afresh. `paused` true pauses the target as pauseTarget does.
    void schedule(Ref* target, const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Ref* target, const std::string& key);
    // Timers and the per-frame update of the target; also forgets that it was paused.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    // Pausing holds the target's update and timers (their time does not advance); it is
    // remembered even while the target has nothing scheduled.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    bool isScheduled(const Ref* target, const std::string& key) const;
    bool isUpdateScheduled(const Ref* target) const;

    void update(float dt);

private:
    struct UpdateEntry {
        Ref* target;
        std::function<void(float)> fn;
        int priority;
        bool cancelled = false;
    };
    struct Timer {
        Ref* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        double delay;
        unsigned repeat;
        unsigned timesFired = 0;
        double pending = 0.0;  // time accumulated towards the next firing
        bool waitingForDelay;
        bool cancelled = false;
    };

    void runTimer(const std::shared_ptr<Timer>& timer, float dt);
    // True when the timer has fired its last time.
    static bool isExhausted(const Timer& timer);
    void removeTimer(const std::shared_ptr<Timer>& timer);

    // Shared so that an entry removed while its function runs stays alive until it returns.
    std::vector<std::shared_ptr<UpdateEntry>> updates_;  // sorted by priority, stable
    std::vector<std::shared_ptr<Timer>> timers_;         // in order of scheduling
    // The frame's snapshots, kept between frames so that a steady frame allocates nothing.
    std::vector<std::shared_ptr<UpdateEntry>> updateSnapshot_;
    std::vector<std::shared_ptr<Timer>> timerSnapshot_;
    bool updating_ = false;
    std::unordered_set<const Ref*> pausedTargets_;
};

}  // namespace engine
