/*
 * Keeps per-frame functions and keyed timers for targets and runs them from update(). Each update
 * walks snapshots of the two lists, so call-backs can edit the lists freely; the cancelled flag on
 * the shared entries tells a running snapshot what has been removed or replaced since. Timers add
 * up frame time in runTimer() and fire once it covers their delay or interval. Target pointers
 * serve only as identities and are not dereferenced here, but a target must be unscheduled before
 * it dies, or its functions would still be called.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Types.h"

namespace engine {

void Scheduler::scheduleUpdate(Ref* target, std::function<void(float)> fn, int priority) {
    if (!target || !fn) return;
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, std::move(fn), priority});
    const auto existing =
        std::find_if(updates_.begin(), updates_.end(), [target](const auto& u) { return u->target == target; });
    if (existing != updates_.end()) {
        // The old entry may be running right now; it stays alive in the frame's snapshot.
        (*existing)->cancelled = true;
        // With an unchanged priority the new entry takes the old slot, so the target keeps its
        // turn among equals; otherwise it is erased and queued again below.
        if ((*existing)->priority == priority) {
            *existing = std::move(entry);
            return;
        }
        updates_.erase(existing);
    }
    // upper_bound finds the place after all equal priorities, which keeps ties in scheduling
    // order: adding 0 to -1, 0, 0, 5 inserts just before the 5.
    const auto position = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                           [](int p, const auto& u) { return p < u->priority; });
    updates_.insert(position, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    std::erase_if(updates_, [target](const auto& u) {
        if (u->target != target) return false;
        // Erasing from the list does not reach a snapshot in progress; the flag does.
        u->cancelled = true;
        return true;
    });
}

void Scheduler::schedule(Ref* target, const std::string& key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!target || !fn) return;
    // This only ever adds a pause: passing false leaves a target that is already paused as it is.
    if (paused) pausedTargets_.insert(target);
    // A negative delay counts as none, and the timer then starts by waiting one interval.
    const double safeDelay = std::max(0.0f, delay);
    auto timer = std::make_shared<Timer>(Timer{
        .target = target,
        .key = key,
        .fn = std::move(fn),
        .interval = std::max(0.0f, interval),
        .delay = safeDelay,
        .repeat = repeat,
        .waitingForDelay = safeDelay > 0.0,
    });
    const auto existing = std::find_if(timers_.begin(), timers_.end(),
                                       [&](const auto& t) { return t->target == target && t->key == key; });
    // The replacement keeps the old timer's place in the firing order but starts with fresh
    // counters.
    if (existing != timers_.end()) {
        (*existing)->cancelled = true;
        *existing = std::move(timer);
        return;
    }
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    const auto existing = std::find_if(timers_.begin(), timers_.end(),
                                       [&](const auto& t) { return t->target == target && t->key == key; });
    if (existing != timers_.end()) removeTimer(*existing);
}

void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    timer->cancelled = true;
    const std::shared_ptr<Timer> keepAlive = timer;  // the argument may be the vector's own element
    std::erase(timers_, keepAlive);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    unscheduleUpdate(target);
    std::erase_if(timers_, [target](const auto& t) {
        if (t->target != target) return false;
        t->cancelled = true;
        return true;
    });
    pausedTargets_.erase(target);
}

void Scheduler::unscheduleAll() {
    // The flags must be set before the lists are cleared, since an update in progress still holds
    // these entries in its snapshot.
    for (const auto& u : updates_) u->cancelled = true;
    for (const auto& t : timers_) t->cancelled = true;
    updates_.clear();
    timers_.clear();
    pausedTargets_.clear();
}

void Scheduler::pauseTarget(Ref* target) {
    if (target) pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(Ref* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(const Ref* target) const { return pausedTargets_.contains(target); }

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->target == target && t->key == key; });
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    return std::any_of(updates_.begin(), updates_.end(), [target](const auto& u) { return u->target == target; });
}

bool Scheduler::isExhausted(const Timer& timer) {
    // repeat counts the extra firings: with repeat 2 the timer is exhausted when timesFired
    // reaches 3.
    return timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
}

void Scheduler::runTimer(const std::shared_ptr<Timer>& timer, float dt) {
    Timer& t = *timer;
    t.pending += dt;

    // Fires once; false when the timer must not fire again in this frame.
    const auto fire = [&](double elapsed) {
        ++t.timesFired;
        // A last firing leaves the schedule first, so the call-back may schedule the
        // same key again.
        const bool last = isExhausted(t);
        if (last) removeTimer(timer);
        t.fn(static_cast<float>(elapsed));
        // The call-back may have unscheduled, replaced or paused its own timer, so this is checked
        // after it returns. The snapshot keeps t alive even when the timer has left the list.
        return !last && !t.cancelled && !isTargetPaused(t.target);
    };

    if (t.waitingForDelay) {
        // The tolerance lets a sum that falls just short through rounding fire now instead of a
        // frame late.
        if (t.pending + kFrameTimeEpsilon < t.delay) return;
        const double sinceScheduled = t.pending;
        // Time beyond the delay counts towards the intervals. With delay 1, interval 0.5 and a
        // single frame of 2 seconds, the timer fires once for the delay and twice for the
        // remaining second.
        t.pending = std::max(0.0, t.pending - t.delay);
        t.waitingForDelay = false;
        if (t.interval <= 0.0) {
            // An every-frame timer reports all the time since scheduling in this first call, so
            // nothing is carried over.
            t.pending = 0.0;
            fire(sinceScheduled);
            return;
        }
        if (!fire(t.delay)) return;
    } else if (t.interval <= 0.0) {
        const double sinceLast = t.pending;
        t.pending = 0.0;
        fire(sinceLast);
        return;
    }

    while (t.pending + kFrameTimeEpsilon >= t.interval) {
        // The interval is taken off before firing, so if the call-back pauses the target, the
        // remaining time waits in pending until it resumes. The clamp removes the tiny negative
        // left when the tolerance let the firing through.
        t.pending = std::max(0.0, t.pending - t.interval);
        if (!fire(t.interval)) return;
    }
}

void Scheduler::update(float dt) {
    // A negative dt becomes a frame of zero length; every-frame functions still run.
    const float frame = std::max(0.0f, dt);
    // Snapshots: call-backs may change the schedule; removed entries are skipped.
    // A call-back that runs the scheduler again gets snapshots of its own.
    std::vector<std::shared_ptr<UpdateEntry>> nestedUpdates;
    std::vector<std::shared_ptr<Timer>> nestedTimers;
    const bool nested = updating_;
    // A nested call must not refill the member snapshots, because the outer call is still
    // iterating over them.
    auto& updates = nested ? nestedUpdates : updateSnapshot_;
    auto& timers = nested ? nestedTimers : timerSnapshot_;
    updates.assign(updates_.begin(), updates_.end());
    timers.assign(timers_.begin(), timers_.end());
    updating_ = true;
    for (const auto& u : updates) {
        if (!u->cancelled && !isTargetPaused(u->target)) u->fn(frame);
    }
    for (const auto& t : timers) {
        if (!t->cancelled && !isTargetPaused(t->target)) runTimer(t, frame);
    }
    // Restoring the earlier value, not false, keeps the outer update marked as running after a
    // nested one ends.
    updating_ = nested;
    // Let go of the entries (a removed one dies here); the capacity stays.
    updates.clear();
    timers.clear();
}

}  // namespace engine
