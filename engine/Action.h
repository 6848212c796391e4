#pragma once
// Actions: changes of a node over time (move, scale, fade, blink, rotate), their
// composition (sequence, repeat for ever) and call-backs. An action is started on one
// target by the ActionManager, stepped once a frame with the frame's dt, and stopped when
// it is done. All factories return autoreleased objects; clone() gives a fresh, unstarted
// copy (also autoreleased) that shares nothing with the original.
//
// Timing: an interval action's elapsed time grows by every step's dt, starting with the
// first step, so an action of duration d reaches its end value on the frame where the
// summed dt reaches d. Zero-duration actions finish on their first step.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Node;
class ActionManager;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // A fresh, unstarted, autoreleased copy.
    virtual Action* clone() const = 0;

    virtual bool isDone() const;
    // Binds the action to its target and captures the start values.
    virtual void startWithTarget(Node* target);
    // Called when the action is done (or its sequence moves on); releases the target.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt);
    // Applies progress t in 0..1.
    virtual void update(float t);

    virtual float getDuration() const { return 0.0f; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    // The manager dropped the action without it finishing (stopAction, the target was
    // cleaned up or destroyed): forget the target without touching it. Composite
    // actions forward this to their children, so no callback running inside the same
    // step can reach a dead node through them.
    virtual void detachFromTarget() { target_ = nullptr; }
    friend class ActionManager;
    friend class Sequence;
    friend class RepeatForever;

    Node* target_ = nullptr;  // not retained; the manager drops the action with its target
    int tag_ = kInvalidTag;
};

// An action with a known duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const override { return duration_; }
    FiniteTimeAction* clone() const override = 0;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration > 0.0f ? duration : 0.0f) {}
    float duration_;
};

// Done on its first step, where it applies update(1) once.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() : FiniteTimeAction(0.0f) {}
    bool done_ = false;
};

// An action that runs over its duration, mapping elapsed time to progress 0..1.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;

    // Seconds since the start (may exceed the duration on the last frame).
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0.0;
    bool started_ = false;  // at least one step since startWithTarget
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;

protected:
    using ActionInterval::ActionInterval;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}
    Vec2 end_;
    Vec2 start_;
};

// Moves by a distance. Works relative to where the node currently is each frame, so
// moves by other means during the action add up instead of being overwritten.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
    float endX_;
    float endY_;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

// Opacity from the node's current value to a target value (rounded to an integer).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Toggles visibility `times` times over the duration (hidden in the first half of each
// period, shown in the second); the node's visibility from the start is restored when
// the blink stops.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Blink(float duration, unsigned times) : ActionInterval(duration), times_(times > 0 ? times : 1) {}
    unsigned times_;
    bool originalVisible_ = true;
};

// Rotates by an angle in degrees (clockwise, like Node::setRotation).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float duration, float deltaAngle) : ActionInterval(duration), delta_(deltaAngle) {}
    float delta_;
    float start_ = 0.0f;
};

// Runs its actions one after the other. Each starts when the previous one has ended
// (capturing its start values then); time left over in a frame flows into the next one.
// Zero-duration actions (CallFunc) run exactly once, in the frame where their turn comes.
// Null entries are skipped, so a trailing nullptr is harmless.
class Sequence : public ActionInterval {
public:
    template <typename... Actions>
    requires(std::is_convertible_v<Actions, FiniteTimeAction*>&&...) static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    ~Sequence() override;
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    std::size_t getActionCount() const { return actions_.size(); }

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    void detachFromTarget() override;

    struct Slot {
        FiniteTimeAction* action;  // retained
        double startTime;
        double endTime;
    };
    std::vector<Slot> actions_;
    std::size_t current_ = 0;      // first slot not finished yet
    bool currentStarted_ = false;  // the slot at current_ has been started
};

// Restarts its action whenever it is done; never done itself.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;
    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    float getDuration() const override;

    ActionInterval* getInnerAction() const { return inner_; }

protected:
    explicit RepeatForever(ActionInterval* action);
    void detachFromTarget() override;
    ActionInterval* inner_;  // retained
};

// Calls a function once.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Calls a function once with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

}  // namespace engine
