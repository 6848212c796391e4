#include "engine/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Node.h"

namespace engine {
namespace {

template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace

// --- Action ------------------------------------------------------------------------

bool Action::isDone() const { return true; }
void Action::startWithTarget(Node* target) { _target = target; }
void Action::stop() { _target = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

// --- ActionInstant -----------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1.0f);
}

// --- ActionInterval ----------------------------------------------------------------

bool ActionInterval::isDone() const { return _started && _elapsed + kFrameTimeEpsilon >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _started = false;
}

void ActionInterval::step(float dt) {
    _started = true;
    _elapsed += std::max(0.0f, dt);
    float t = 1.0f;
    if (_duration > 0.0f && _elapsed + kFrameTimeEpsilon < _duration) {
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    }
    update(t);
}

// --- DelayTime ---------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }
DelayTime* DelayTime::clone() const { return create(_duration); }

// --- MoveTo ------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}
MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    _target->setPosition(Vec2(std::lerp(_start.x, _end.x, t), std::lerp(_start.y, _end.y, t)));
}

// --- MoveBy ------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return autoreleased(new MoveBy(duration, delta)); }
MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _start = target->getPosition();
        _previous = _start;
    }
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since our last frame moves our path along with it.
    const Vec2 current = _target->getPosition();
    _start += current - _previous;
    const Vec2 position = _start + _delta * t;
    _target->setPosition(position);
    _previous = position;
}

// --- ScaleTo -----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}
ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _startX = target->getScaleX();
        _startY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(std::lerp(_startX, _endX, t));
    _target->setScaleY(std::lerp(_startY, _endY, t));
}

// --- FadeTo, FadeIn, FadeOut -------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }
FadeTo* FadeTo::clone() const { return create(_duration, _end); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    const float value = std::lerp(static_cast<float>(_start), static_cast<float>(_end), t);
    _target->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }
FadeIn* FadeIn::clone() const { return create(_duration); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }
FadeOut* FadeOut::clone() const { return create(_duration); }

// --- Blink -------------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned times) { return autoreleased(new Blink(duration, times)); }
Blink* Blink::clone() const { return create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!_target) return;
    const double period = 1.0 / _times;
    const double phase = std::fmod(static_cast<double>(t), period);
    _target->setVisible(phase > period / 2.0);
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

// --- RotateBy ----------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return autoreleased(new RotateBy(duration, deltaAngle));
}
RotateBy* RotateBy::clone() const { return create(_duration, _delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (!_target) return;
    _target->setRotation(_start + _delta * t);
}

// --- Sequence ----------------------------------------------------------------------

namespace {

float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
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
        action->retain();
        const double end = time + action->getDuration();
        _actions.push_back(Slot{action, time, end});
        time = end;
    }
    // The total is the last end time, so progress 1 finishes every slot.
    if (!_actions.empty()) _actions.back().endTime = std::max<double>(_actions.back().endTime, _duration);
}

Sequence::~Sequence() {
    for (Slot& slot : _actions) slot.action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (const Slot& slot : _actions) copies.push_back(slot.action->clone());
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::update(float t) {
    const double now = t >= 1.0f ? static_cast<double>(_duration) : static_cast<double>(t) * _duration;
    while (_target && _current < _actions.size()) {
        const Slot& slot = _actions[_current];
        FiniteTimeAction* action = slot.action;
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        if (now + kFrameTimeEpsilon < slot.endTime) {
            const double length = slot.endTime - slot.startTime;
            const double local = length > 0.0 ? (now - slot.startTime) / length : 1.0;
            action->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
            return;
        }
        action->update(1.0f);
        // A call-back may have stopped this sequence (or destroyed the target) meanwhile.
        if (!_target) return;
        action->stop();
        ++_current;
        _currentStarted = false;
    }
}

void Sequence::stop() {
    if (_current < _actions.size() && _currentStarted) _actions[_current].action->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::detachFromTarget() {
    ActionInterval::detachFromTarget();
    for (Slot& slot : _actions) slot.action->detachFromTarget();
}

// --- RepeatForever -----------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : _inner(action) { _inner->retain(); }

RepeatForever::~RepeatForever() { _inner->release(); }

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

float RepeatForever::getDuration() const { return std::numeric_limits<float>::infinity(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    _inner->step(dt);
    while (_target && _inner->isDone()) {
        const double overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // A zero-length round runs once a frame; otherwise the frame's remaining time
        // goes into the next round (possibly several short ones).
        if (_inner->getDuration() <= 0.0f || overshoot <= kFrameTimeEpsilon) break;
        _inner->step(static_cast<float>(overshoot));
    }
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::detachFromTarget() {
    Action::detachFromTarget();
    _inner->detachFromTarget();
}

// --- CallFunc, CallFuncN -----------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }
CallFunc* CallFunc::clone() const { return create(_fn); }

void CallFunc::update(float) {
    if (_fn) _fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return autoreleased(new CallFuncN(std::move(fn))); }
CallFuncN* CallFuncN::clone() const { return create(_fn); }

void CallFuncN::update(float) {
    if (_fn) _fn(_target);
}

}  // namespace engine
