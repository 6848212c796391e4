/*
 * Implements actions that change a Node over time or call a function. An action is given its node
 * by startWithTarget(), step() turns frame time into a progress from 0 to 1, update() applies that
 * progress, and stop() lets go of the node. Sequence and RepeatForever drive other actions through
 * the same calls, and they retain those children for as long as they live. Callbacks may stop an
 * action while it is running, so the code tests target_ again after calls that can run one.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Node.h"

namespace engine {
namespace {

template <typename T>
T* autoreleased(T* object) {
    // The create functions return autoreleased objects, so whoever keeps one must retain it, as
    // Sequence and RepeatForever do with their children.
    object->autorelease();
    return object;
}

}  // namespace

// --- Action ------------------------------------------------------------------------

bool Action::isDone() const { return true; }
void Action::startWithTarget(Node* target) { target_ = target; }
// A null target_ marks an action that is not running; the update methods that change a node return
// early on it.
void Action::stop() { target_ = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

// --- ActionInstant -----------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    // Set before update(), so a callback that steps this action again does not run twice.
    done_ = true;
    update(1.0f);
}

// --- ActionInterval ----------------------------------------------------------------

bool ActionInterval::isDone() const { return started_ && elapsed_ + kFrameTimeEpsilon >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    // Keeps a zero-length action from counting as done before its first step, so its update runs
    // at least once.
    started_ = false;
}

void ActionInterval::step(float dt) {
    started_ = true;
    // Negative frame times are ignored. elapsed_ may grow past the duration, and RepeatForever
    // uses that excess.
    elapsed_ += std::max(0.0f, dt);
    float t = 1.0f;
    // Progress is exactly 1 once the end is within kFrameTimeEpsilon, and a zero duration never
    // reaches the division. With duration 2 and 0.5 elapsed, t is 0.25.
    if (duration_ > 0.0f && elapsed_ + kFrameTimeEpsilon < duration_) {
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    }
    update(t);
}

// --- DelayTime ---------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }
// Like the other clones here, this copies the settings and not the progress, so the copy has to be
// started on its own.
DelayTime* DelayTime::clone() const { return create(duration_); }

// --- MoveTo ------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) { return autoreleased(new MoveTo(duration, position)); }
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start point is read when the action starts, not when it is created, so a MoveTo later in
    // a sequence sets out from where the earlier actions left the node.
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(Vec2(std::lerp(start_.x, end_.x, t), std::lerp(start_.y, end_.y, t)));
}

// --- MoveBy ------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return autoreleased(new MoveBy(duration, delta)); }
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        start_ = target->getPosition();
        previous_ = start_;
    }
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last frame moves our path along with it.
    const Vec2 current = target_->getPosition();
    // With a delta of 10 from x = 0, the node is at 5 halfway. If something else moves it to 8,
    // start_ becomes 3 and the move ends at 13. This lets several moves on one node add up.
    start_ += current - previous_;
    const Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    // Records this action's own step, so that the next update does not take it for outside
    // movement.
    previous_ = position;
}

// --- ScaleTo -----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(std::lerp(startX_, endX_, t));
    target_->setScaleY(std::lerp(startY_, endY_, t));
}

// --- FadeTo, FadeIn, FadeOut -------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }
FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = std::lerp(static_cast<float>(start_), static_cast<float>(end_), t);
    // Clamped and rounded before the narrowing cast: halfway from 0 to 255 is 127.5, which gives
    // 128.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }
FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }
FadeOut* FadeOut::clone() const { return create(duration_); }

// --- Blink -------------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned times) { return autoreleased(new Blink(duration, times)); }
Blink* Blink::clone() const { return create(duration_, times_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept so that stop() can put back the visibility the node had before blinking.
    if (target) originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    const double period = 1.0 / times_;
    const double phase = std::fmod(static_cast<double>(t), period);
    // Each period is hidden in its first half and visible in its second. With 2 blinks a period is
    // 0.5, so the node is hidden at t = 0.1 and visible at 0.3. At t = 1 the phase is 0 and the
    // node is hidden, which leaves it to stop() to restore it.
    target_->setVisible(phase > period / 2.0);
}

void Blink::stop() {
    // Must come before the base stop(), which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- RotateBy ----------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return autoreleased(new RotateBy(duration, deltaAngle));
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (!target_) return;
    // Computed from the starting angle each time, so a rotation set by others while this runs is
    // overwritten, unlike the movement MoveBy takes in.
    target_->setRotation(start_ + delta_ * t);
}

// --- Sequence ----------------------------------------------------------------------

namespace {

float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    // Summed in double to keep rounding small over many actions. Null entries are skipped, as the
    // constructor does.
    double total = 0.0;
    for (const FiniteTimeAction* action : actions) {
        if (action) total += action->getDuration();
    }
    return static_cast<float>(total);
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(totalDuration(actions)) {
    double time = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        // Balanced by the release in the destructor. Each slot begins where the previous one ends:
        // durations 1, 0 and 2 give the spans 0 to 1, 1 to 1 and 1 to 3.
        action->retain();
        const double end = time + action->getDuration();
        actions_.push_back(Slot{action, time, end});
        time = end;
    }
    // The total is the last end time, so progress 1 finishes every slot.
    if (!actions_.empty()) actions_.back().endTime = std::max<double>(actions_.back().endTime, duration_);
}

Sequence::~Sequence() {
    for (Slot& slot : actions_) slot.action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const Slot& slot : actions_) copies.push_back(slot.action->clone());
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. update() starts each one when its turn comes, so that it reads the
    // node as the previous child left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    // At full progress the stored duration is used as it is, so that rounding cannot leave the
    // last slot unfinished.
    const double now = t >= 1.0f ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    // One long frame may pass several slots. With durations 1, 0 and 2, t = 0.5 gives now = 1.5:
    // the first two slots finish in order and the third gets (1.5 - 1) / 2 = 0.25.
    while (target_ && current_ < actions_.size()) {
        const Slot& slot = actions_[current_];
        FiniteTimeAction* action = slot.action;
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        if (now + kFrameTimeEpsilon < slot.endTime) {
            const double length = slot.endTime - slot.startTime;
            const double local = length > 0.0 ? (now - slot.startTime) / length : 1.0;
            action->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
            return;
        }
        // Brings the child to its final state even when the frame jumped past its end. Instant
        // actions get their only update here, since the sequence calls update() and not step().
        action->update(1.0f);
        // A call-back may have stopped this sequence (or destroyed the target) meanwhile.
        if (!target_) return;
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    // Only a child that has been started is stopped, which gives one like Blink the chance to
    // restore the node.
    if (current_ < actions_.size() && currentStarted_) actions_[current_].action->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::detachFromTarget() {
    ActionInterval::detachFromTarget();
    // Every child keeps a target pointer of its own, so the call goes to all slots and not just
    // the current one.
    for (Slot& slot : actions_) slot.action->detachFromTarget();
}

// --- RepeatForever -----------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) { inner_->retain(); }

RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

// Infinite because the rounds have no last one; the length of a single round is that of inner_.
float RepeatForever::getDuration() const { return std::numeric_limits<float>::infinity(); }

void RepeatForever::startWithTarget(Node* target) {
    // Calls Action directly and leaves out the interval's own reset, as time is counted in inner_
    // alone.
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // target_ is tested again in each pass, because a callback inside the round may have stopped
    // this action.
    while (target_ && inner_->isDone()) {
        // Read before the restart, which sets the elapsed time back to 0. For a 1 second round at
        // 0.9, a step of 0.3 leaves 0.2 for the next round.
        const double overshoot = inner_->getElapsed() - inner_->getDuration();
        // Stopping before the restart matters to an action like Blink: its node is hidden at the
        // end, and without the restore the next round would take hidden for the original state.
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length round runs once a frame; otherwise the frame's remaining time
        // goes into the next round (possibly several short ones).
        if (inner_->getDuration() <= 0.0f || overshoot <= kFrameTimeEpsilon) break;
        inner_->step(static_cast<float>(overshoot));
    }
}

void RepeatForever::stop() {
    // The inner action is stopped first, so it can still restore the node through its own target_.
    inner_->stop();
    Action::stop();
}

void RepeatForever::detachFromTarget() {
    Action::detachFromTarget();
    inner_->detachFromTarget();
}

// --- CallFunc, CallFuncN -----------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }
CallFunc* CallFunc::clone() const { return create(fn_); }

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an action made without a function does
    // nothing.
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return autoreleased(new CallFuncN(std::move(fn))); }
CallFuncN* CallFuncN::clone() const { return create(fn_); }

void CallFuncN::update(float) {
    // Passes the node given at the start, so one function can serve clones that run on different
    // nodes.
    if (fn_) fn_(target_);
}

}  // namespace engine
