/*
 * Keeps a tree of reference-counted nodes, each parent holding one reference to each child and a
 * list sorted by local z-order. Setters that affect the picture go through setDrawn or
 * markPictureChanged, and those that move the node also mark its cached transform dirty. Entering
 * and leaving the stage passes from a node to its children and resumes or pauses its actions,
 * schedules and listeners, which live in the director's managers and not in the node. A visit
 * walks the same tree, multiplying transforms downwards and filling the draw list.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cstdio>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"

namespace engine {

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    // The managers do not retain targets: forget this node everywhere it may be
    // registered. At process exit the director may already be gone.
    if (Director* director = Director::getInstanceIfAlive()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    releaseChildren();
    if (userObject_) userObject_->release();
}

// The list is emptied before the first release, so code run by a dying child finds no
// half-released siblings here. Children that others still retain survive with a null parent
// instead of a dangling one. No exit handlers or cleanup run on this path.
void Node::releaseChildren() {
    std::vector<Node*> children;
    children.swap(children_);
    if (!children.empty()) markPictureChanged();
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- transform -------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    setDrawn(position_, position);
    transformDirty_ = true;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    setDrawn(anchor_, anchor);
    transformDirty_ = true;
}
Vec2 Node::getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
void Node::setContentSize(const Size& size) {
    setDrawn(contentSize_, size);
    transformDirty_ = true;  // the anchor is a share of the size
}
// Goes through the virtual per-axis setters, so a class overriding those sees a uniform scale too.
void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    setDrawn(scaleX_, scaleX);
    transformDirty_ = true;
}
void Node::setScaleY(float scaleY) {
    setDrawn(scaleY_, scaleY);
    transformDirty_ = true;
}
void Node::setRotation(float degrees) {
    setDrawn(rotation_, degrees);
    transformDirty_ = true;
}

Transform Node::getNodeToParentTransform() const {
    // Kept until the node moves, turns, scales or changes its anchor or size:
    // most nodes of a frame are where they were.
    if (!transformDirty_) return localTransform_;
    // Content space -> around the anchor -> scaled -> rotated -> placed at position.
    const Vec2 anchor = getAnchorPointInPoints();
    // The rightmost factor applies first. For a 100 by 50 node with anchor (0.5, 0.5), scale 2 and
    // position (200, 100), the corner (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50),
    // while the anchor point itself lands exactly on the position.
    Transform t = Transform::scaling(scaleX_, scaleY_) * Transform::translation(-anchor.x, -anchor.y);
    if (rotation_ != 0.0f) t = Transform::rotationClockwise(rotation_) * t;
    localTransform_ = Transform::translation(position_.x, position_.y) * t;
    transformDirty_ = false;
    return localTransform_;
}

Transform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

// Each ancestor's transform is multiplied on the left, so it applies after those nearer to the
// node. For a node without a parent, world space is its parent space.
Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Transform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

// Covers the node's own content size only; children reaching outside it do not widen the box.
Rect Node::getBoundingBox() const { return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, contentSize_)); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
// For a 100 by 50 node with its anchor in the middle, the content point (50, 25) comes back as (0,
// 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- look --------------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity) { setDrawn(opacity_, opacity); }
void Node::setColor(const Color3B& color) { setDrawn(color_, color); }
void Node::setVisible(bool visible) { setDrawn(visible_, visible); }

void Node::setUserObject(Ref* object) {
    // Retaining first matters when the same object is set again: releasing it first could destroy
    // it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// --- hierarchy -------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The shorter overloads fill in what the child already has, its z-order and tag, and pass a null
// child on to be ignored further down.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    if (child == this || child->parent_ != nullptr) {
        std::fprintf(stderr, "engine: addChild ignored (%s)\n",
                     child == this ? "a node cannot be its own child" : "the child already has a parent");
        return;
    }
    // A cycle would make the walks up the parents and down the children endless, so an ancestor is
    // refused before anything is retained or linked.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        if (p == child) {
            std::fprintf(stderr, "engine: addChild ignored (the child is an ancestor)\n");
            return;
        }
    }
    // This is the parent's reference, given back in detachChild or releaseChildren.
    child->retain();
    placeChild(child, localZOrder);
    child->parent_ = this;
    // The child is fully linked before its handlers run, so they can use the parent. Under a
    // parent that is not running, the child waits for the parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

// Exit handlers and cleanup run while the child is still linked, so they can still reach the
// parent.
void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit handlers.
    child->retain();
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Searched only now because a handler may have removed the child already. In that case the
    // parent's reference is gone too, and only the temporary one is released below.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        markPictureChanged();
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();  // the parent's reference
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// The list is tested afresh each time, since handlers may change it. Children go from the last
// drawn to the first, through detachChild directly, so overrides of removeChild are not called.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

// Asks the parent through its virtual removeChild, so a parent that overrides it takes part.
// Without a parent nothing happens, not even the cleanup.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match in drawing order. Tags need not be
// unique, and -1 matches children that were never given one.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    if (parent_) {
        // Among siblings the z-order may change only together with the place in the list, or the
        // list would no longer be sorted.
        parent_->reorderChildInternal(this, z);
    } else {
        setDrawn(localZOrder_, z);
    }
}

// Unlike setLocalZOrder, an unchanged z-order is not a shortcut here: the child moves behind its
// equals to the last place among them.
void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->parent_ == this) reorderChildInternal(child, localZOrder);
}

void Node::reorderChildInternal(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Taken out before the new place is searched, because the binary search needs the remaining
    // list sorted. The parent's reference carries over, so nothing is retained or released.
    children_.erase(it);
    placeChild(child, localZOrder);
}

void Node::placeChild(Node* child, int localZOrder) {
    markPictureChanged();
    child->localZOrder_ = localZOrder;
    // After every sibling of lower or equal z: ties keep the order of adding.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                               [](int z, const Node* n) { return z < n->localZOrder_; });
    // With siblings at -1, 0, 0, 2, a new child at 0 goes in at index 3, just before the 2.
    children_.insert(at, child);
}

// --- life cycle ------------------------------------------------------------

namespace {
// Handlers may add or remove siblings; walk a retained snapshot.
template <class Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn fn) {
    std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
    for (const RefPtr<Node>& child : snapshot) fn(child.get());
}
}  // namespace

// running_ is set before the children are walked, so a child added by a handler enters at once
// through insertChild. The checks in the walk skip children that were removed meanwhile or are
// already running.
void Node::onEnter() {
    running_ = true;
    resume();
    forEachChildSafely(children_, [this](Node* child) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(children_, [this](Node* child) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(children_, [this](Node* child) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    });
}

// The node's own work is paused first, but running_ is cleared only after the children have left,
// so their handlers still see a running parent.
void Node::onExit() {
    pause();
    forEachChildSafely(children_, [this](Node* child) {
        if (child->parent_ == this && child->running_) child->onExit();
    });
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Started off stage, an action is added paused; the resume in onEnter sets it going.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    if (action) getActionManager()->removeAction(action);
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ----------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, priority);
    // The update is registered without a paused flag, so a node off stage is paused here until
    // onEnter. The callback holds a plain pointer to the node, which is why the destructor must
    // unschedule it.
    if (!running_) getScheduler()->pauseTarget(this);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(this, key, std::move(callback), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 leaves a single call, made once the delay has passed.
    getScheduler()->schedule(this, key, std::move(callback), 0.0f, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(this, key); }

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
    // unscheduleAllForTarget forgets a pause; a node off stage stays paused.
    if (!running_) getScheduler()->pauseTarget(this);
}

// These getters need a director and use getInstance, while the destructor asks for a living one
// only.
Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- drawing -------------------------------------------------------------------

void Node::visitOwnAndChildren(DrawList& list, const Transform& ownTransform) {
    // Children are kept in drawing order, so those behind this node (negative
    // z) come first: one pass draws them, this node, then the rest.
    auto child = children_.begin();
    // With children at -2, -1, 0 and 3, the first two are visited before this node draws. The
    // iterator stays in use across visits and draw, so none of them may add, remove or reorder
    // this node's children.
    for (; child != children_.end() && (*child)->localZOrder_ < 0; ++child) (*child)->visit(list, ownTransform);
    draw(list, ownTransform);
    for (; child != children_.end(); ++child) (*child)->visit(list, ownTransform);
}

void Node::visit(DrawList& list, const Transform& parentTransform) {
    // Returning here hides the whole subtree, whatever the children's own visibility.
    if (!visible_) return;
    visitOwnAndChildren(list, parentTransform * getNodeToParentTransform());
}

// Push and pop must enclose the subtree as a pair, so the visibility test comes before either is
// added. The clip is the axis-aligned box around the transformed rectangle, so for a rotated node
// it is larger than the rectangle itself.
void Node::visitClipped(DrawList& list, const Transform& parentTransform, const Rect& local) {
    if (!visible_) return;
    const Transform own = parentTransform * getNodeToParentTransform();
    list.add(ClipPush{own.applyToRect(local)});
    visitOwnAndChildren(list, own);
    list.add(ClipPop{});
}

void Node::draw(DrawList&, const Transform&) {}

}  // namespace engine
