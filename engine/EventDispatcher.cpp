/*
 * Delivers touches, keys and wheel scrolls to listeners in priority order while letting handlers
 * add and remove listeners. Each dispatch works on a retained list and skips listeners that have
 * stopped taking part; additions and final releases wait until the outermost dispatch ends. A
 * touch-down is offered along the whole order, and its claimers are kept in touches_ under the
 * touch id, so that moves and the end go to them alone. A registration holds one retain on its
 * listener and each claim holds another.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <iostream>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {
namespace {

// Asked while collecting and again just before each handler call, because an earlier handler may
// have removed, disabled or paused the listener.
bool takesPart(const EventListener* listener) {
    return listener->isRegistered() && listener->isEnabled() && !listener->isPaused();
}

// Holds a retain on each listener of a dispatch, so none dies while it runs.
class RetainedListeners {
public:
    explicit RetainedListeners(std::vector<EventListener*> listeners) : listeners_(std::move(listeners)) {
        for (EventListener* listener : listeners_) listener->retain();
    }
    ~RetainedListeners() {
        for (EventListener* listener : listeners_) listener->release();
    }
    // A copy would release each listener a second time without having retained it.
    RetainedListeners(const RetainedListeners&) = delete;
    RetainedListeners& operator=(const RetainedListeners&) = delete;
    const std::vector<EventListener*>& get() const { return listeners_; }

private:
    std::vector<EventListener*> listeners_;
};

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Unregistering also takes listeners out of the held touches, so what is left below is chiefly
    // the retain on each touch.
    removeAllEventListeners();
    for (auto& [id, active] : touches_) {
        for (EventListener* claimer : active.claimers) claimer->release();
        active.touch->release();
    }
    touches_.clear();
}

// --- registration ------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // collect() tells scene-graph listeners from fixed ones by node_, so a null node must not get
    // through.
    if (!node) return;
    add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority, Node* owner) {
    if (priority == 0) {
        std::cerr << "EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; listener ignored\n";
        return;
    }
    // Tested here as well as in add(), because the owner_ assignment below would otherwise change
    // a listener that is already registered.
    if (!listener || listener->registered_) return;
    add(listener, nullptr, priority);
    // The owner counts for removal only: removeEventListenersForTarget() matches it, while pausing
    // looks at node_ alone.
    listener->owner_ = owner;
}

// Takes the registration's retain, which unregister() gives back. During a dispatch the listener
// goes to pendingAdds_, which collect() does not read, so it misses the event under way and any
// nested one.
void EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    if (!listener || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->paused_ = false;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    (dispatchDepth_ > 0 ? pendingAdds_ : registrations_).push_back(listener);
}

// Expects a registered listener, since it gives up the registration's retain without checking.
// Clearing registered_ first makes takesPart() refuse the listener in dispatches already running.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    std::erase(registrations_, listener);
    std::erase(pendingAdds_, listener);
    // A removed claimer hears nothing more of its touches.
    for (auto& [id, active] : touches_) {
        auto& claimers = active.claimers;
        const auto found = std::find(claimers.begin(), claimers.end(), listener);
        if (found != claimers.end()) {
            claimers.erase(found);
            // Gives back the claim's retain; the registration's own retain still keeps the
            // listener alive for the lines below.
            listener->release();
        }
    }
    listener->node_ = nullptr;
    listener->owner_ = nullptr;
    // The last release waits for the end of the dispatch. A listener removed and added again in
    // one handler thus holds two registration retains until flushPending() drops the older one.
    if (dispatchDepth_ > 0) {
        pendingReleases_.push_back(listener);
    } else {
        listener->release();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    // Gathered first, because unregister() erases from the very lists being walked.
    std::vector<EventListener*> doomed;
    for (const auto* list : {&registrations_, &pendingAdds_}) {
        for (EventListener* listener : *list) {
            if (listener->node_ == node || listener->owner_ == node) doomed.push_back(listener);
        }
    }
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (const auto* list : {&registrations_, &pendingAdds_}) {
        doomed.insert(doomed.end(), list->begin(), list->end());
    }
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) { setPausedForTarget(node, true); }

void EventDispatcher::resumeEventListenersForTarget(Node* node) { setPausedForTarget(node, false); }

void EventDispatcher::setPausedForTarget(const Node* node, bool paused) {
    if (!node) return;
    // Waiting additions are included, so a listener added and then paused within one handler is
    // still paused when it joins registrations_.
    for (const auto* list : {&registrations_, &pendingAdds_}) {
        for (EventListener* listener : *list) {
            if (listener->node_ == node) listener->paused_ = paused;
        }
    }
}

std::size_t EventDispatcher::getListenerCount() const { return registrations_.size() + pendingAdds_.size(); }

void EventDispatcher::endDispatch() {
    // Nested dispatches only lower the count; merging waits for the outermost one.
    if (--dispatchDepth_ == 0) flushPending();
}

void EventDispatcher::flushPending() {
    registrations_.insert(registrations_.end(), pendingAdds_.begin(), pendingAdds_.end());
    pendingAdds_.clear();
    // Moved to a local list because a release may destroy a listener and run code that calls back
    // into the dispatcher, which must not disturb this loop.
    std::vector<EventListener*> releases = std::move(pendingReleases_);
    pendingReleases_.clear();
    for (EventListener* listener : releases) listener->release();
}

// --- delivery order ----------------------------------------------------------------

std::vector<EventListener*> EventDispatcher::collect(EventListener::Type type) const {
    // The result is negative fixed priorities, then scene-graph listeners from front to back, then
    // positive priorities. With fixed listeners 5, -1 and 2 and one node listener N, the order is
    // -1, N, 2, 5.
    std::vector<EventListener*> fixed;
    std::multimap<const Node*, EventListener*> byNode;  // equal keys keep registration order
    for (EventListener* listener : registrations_) {
        if (listener->getType() != type || !takesPart(listener)) continue;
        if (listener->node_) {
            byNode.emplace(listener->node_, listener);
        } else {
            fixed.push_back(listener);
        }
    }
    // A stable sort keeps listeners of equal priority in registration order.
    std::stable_sort(fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    });

    std::vector<EventListener*> ordered;
    auto firstPositive = fixed.begin();
    for (; firstPositive != fixed.end() && (*firstPositive)->fixedPriority_ < 0; ++firstPositive) {
        ordered.push_back(*firstPositive);
    }
    if (!byNode.empty()) {
        // The walk covers only what the running scene's children reach; without a running scene,
        // node listeners get nothing.
        if (const Node* scene = Director::getInstance()->getRunningScene()) {
            collectSceneGraph(scene, byNode, ordered);
        }
    }
    ordered.insert(ordered.end(), firstPositive, fixed.end());
    return ordered;
}

void EventDispatcher::collectSceneGraph(const Node* node, const std::multimap<const Node*, EventListener*>& byNode,
                                        std::vector<EventListener*>& out) const {
    // Invisible or idle subtrees take no input.
    if (!node->isVisible() || !node->isRunning()) return;

    // Children drawn after this node (z >= 0) are on top of it: they come first, the last
    // drawn first; then the node; then the children drawn beneath it (z < 0).
    // getChildren() is in drawing order: by z-order, ties in the order of adding.
    const auto& children = node->getChildren();
    // The iterator carries over between the two loops. Children with z -1, 0 and 2 give the order
    // 2, 0, the node itself, -1, which relies on getChildren() being sorted by z.
    auto it = children.rbegin();
    for (; it != children.rend() && (*it)->getLocalZOrder() >= 0; ++it) collectSceneGraph(*it, byNode, out);
    const auto [first, last] = byNode.equal_range(node);
    for (auto own = first; own != last; ++own) out.push_back(own->second);
    for (; it != children.rend(); ++it) collectSceneGraph(*it, byNode, out);
}

// --- touches -----------------------------------------------------------------------

void EventDispatcher::dispatchTouchBegan(int id, Vec2 designPoint) {
    // A touch-down for an id still held means its end was lost: cancel it first.
    if (const auto stale = touches_.find(id); stale != touches_.end()) {
        endTouch(id, stale->second.touch->getLocation(), true);
    }

    Touch* touch = Touch::create(id, designPoint);
    // The dispatcher's own hold on the touch: it lasts as long as the entry in touches_, or ends
    // below when nobody claims the touch.
    touch->retain();
    ActiveTouch active{touch, {}};

    beginDispatch();
    {
        const RetainedListeners listeners(collect(EventListener::Type::TouchOneByOne));
        EventTouch event(EventTouch::Phase::Began, touch);
        for (EventListener* listener : listeners.get()) {
            if (!takesPart(listener)) continue;
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
            const auto began = touchListener->onTouchBegan;  // a copy: the handler may reassign it
            if (!began) continue;
            const bool claimed = began(touch, &event);
            if (claimed) {
                // A claimer that removed itself meanwhile follows the touch no further,
                // but its swallowing still holds.
                if (listener->isRegistered()) {
                    // A claim holds its own retain, given back when the touch ends or the listener
                    // is removed.
                    listener->retain();
                    active.claimers.push_back(listener);
                }
                // Swallowing takes effect only with a claim; a listener that returns false lets
                // the touch pass on to the next one.
                if (touchListener->isSwallowTouches()) break;
            }
            // Claimers gathered before the stop keep the touch.
            if (event.isStopped()) break;
        }
    }
    // While the handlers ran, this list was not yet in touches_, so unregister() could not reach
    // it; claimers removed meanwhile are dropped here before it is stored.
    std::erase_if(active.claimers, [](EventListener* claimer) {
        if (claimer->isRegistered()) return false;
        claimer->release();  // removed by a later handler of this touch-down
        return true;
    });
    if (active.claimers.empty()) {
        touch->release();
    } else {
        // Claimers removed from now on are dropped from here by unregister().
        touches_.insert_or_assign(id, std::move(active));
    }
    endDispatch();
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 designPoint) {
    const auto found = touches_.find(id);
    // A touch nobody claimed has no entry, so its moves end here.
    if (found == touches_.end()) return;
    Touch* touch = found->second.touch;
    // A handler may end this very touch, which erases the entry and drops its retain; this one
    // keeps the touch valid until the loop is over.
    touch->retain();
    touch->moveTo(designPoint);

    beginDispatch();
    {
        // A copy of the claimers, because a handler that removes a listener or ends the touch
        // changes or erases the entry. The iterator is not used after this.
        const RetainedListeners claimers(found->second.claimers);
        EventTouch event(EventTouch::Phase::Moved, touch);
        for (EventListener* listener : claimers.get()) {
            // A paused or disabled claimer misses this move but keeps its claim, so it hears later
            // moves once it is active again.
            if (!takesPart(listener)) continue;
            const auto moved = static_cast<EventListenerTouchOneByOne*>(listener)->onTouchMoved;
            if (moved) moved(touch, &event);
            if (event.isStopped()) break;
        }
    }
    endDispatch();
    touch->release();
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 designPoint) { endTouch(id, designPoint, false); }

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 designPoint) { endTouch(id, designPoint, true); }

void EventDispatcher::cancelAllTouches() {
    // Ids and places are copied first, because endTouch() erases from touches_. A touch already
    // ended by a handler is then simply not found.
    std::vector<std::pair<int, Vec2>> held;
    for (const auto& [id, active] : touches_) held.emplace_back(id, active.touch->getLocation());
    for (const auto& [id, location] : held) endTouch(id, location, true);
}

void EventDispatcher::endTouch(int id, Vec2 point, bool cancelled) {
    const auto found = touches_.find(id);
    if (found == touches_.end()) return;
    // Take the touch out first: the handlers may start a new touch with the same id.
    ActiveTouch active = std::move(found->second);
    touches_.erase(found);
    if (active.touch->getLocation().x != point.x || active.touch->getLocation().y != point.y) {
        active.touch->moveTo(point);
    }

    beginDispatch();
    {
        EventTouch event(cancelled ? EventTouch::Phase::Cancelled : EventTouch::Phase::Ended, active.touch);
        // No copy is needed here: the list has left touches_, so unregister() cannot alter it, and
        // the claims' retains keep each listener alive. One removed by an earlier handler is
        // skipped by takesPart().
        for (EventListener* listener : active.claimers) {
            if (!takesPart(listener)) continue;
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
            const auto handler = cancelled ? touchListener->onTouchCancelled : touchListener->onTouchEnded;
            if (handler) handler(active.touch, &event);
            if (event.isStopped()) break;
        }
    }
    // Claims are given back for all claimers, including those a stopped event did not reach.
    for (EventListener* listener : active.claimers) listener->release();
    active.touch->release();
    endDispatch();
}

// --- keys --------------------------------------------------------------------------

void EventDispatcher::dispatchKey(KeyCode key, bool pressed, KeyModifiers modifiers) {
    beginDispatch();
    {
        // Keys have no claimers: a release is collected afresh and may reach other listeners than
        // its press did.
        const RetainedListeners listeners(collect(EventListener::Type::Keyboard));
        EventKeyboard event(key, pressed, modifiers);
        for (EventListener* listener : listeners.get()) {
            if (!takesPart(listener)) continue;
            auto* keyListener = static_cast<EventListenerKeyboard*>(listener);
            // Copied, so the handler may replace itself while it runs.
            const auto handler = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
            if (handler) handler(key, &event);
            if (event.isStopped()) break;
        }
    }
    endDispatch();
}

// --- mouse wheel -------------------------------------------------------------------

void EventDispatcher::dispatchMouseScroll(float scrollY, Vec2 designPoint) {
    beginDispatch();
    {
        const RetainedListeners listeners(collect(EventListener::Type::Mouse));
        EventMouse event(scrollY, designPoint);
        for (EventListener* listener : listeners.get()) {
            if (!takesPart(listener)) continue;
            const auto handler = static_cast<EventListenerMouse*>(listener)->onMouseScroll;
            // The point is passed on without a hit test, so a listener interested in one area has
            // to check the location itself and stop the event if it wants the scroll alone.
            if (handler) handler(scrollY, designPoint, &event);
            if (event.isStopped()) break;
        }
    }
    endDispatch();
}

}  // namespace engine
