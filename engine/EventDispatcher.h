#pragma once
// Delivers touches and keys to listeners in priority order:
//   1. fixed-priority listeners with a negative priority (lower first),
//   2. scene-graph listeners, the node drawn topmost first,
//   3. fixed-priority listeners with a positive priority (lower first).
// Ties keep the order of registration. Scene-graph listeners take part only while their
// node is in the running scene, running, visible together with all its ancestors, and
// not paused here.
//
// Touches: see EventListenerTouchOneByOne. Moves, ends and cancellations go only to the
// touch's claimers while they stay registered, enabled and unpaused (a claimer hidden
// mid-touch still gets its end). A key event goes to every enabled keyboard listener in
// order until one stops it, a mouse-wheel turn likewise to the mouse listeners. While a
// transition runs, its scenes are not children of the running (transition) scene, so
// only fixed-priority listeners hear input.
//
// Listeners added during a dispatch join after it; removed ones get nothing more at once
// and are released after it.
#include <cstddef>
#include <map>
#include <vector>

#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/Types.h"

namespace engine {

class Event;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Both retain the listener. A listener can be registered once at a time; a second
    // registration is ignored, as is a fixed priority of 0 or a null node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // With an owner, the listener goes when the owner is cleaned up or destroyed
    // (removeEventListenersForTarget(owner)), so it never outlives the node its
    // handler reaches; it is not paused with the owner.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority, Node* owner = nullptr);

    void removeEventListener(EventListener* listener);
    // Scene-graph listeners of the node and fixed-priority listeners it owns.
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    void dispatchTouchBegan(int id, Vec2 designPoint);
    void dispatchTouchMoved(int id, Vec2 designPoint);
    void dispatchTouchEnded(int id, Vec2 designPoint);
    void dispatchTouchCancelled(int id, Vec2 designPoint);
    void dispatchKey(KeyCode key, bool pressed, KeyModifiers modifiers = {});
    // A turn of the mouse wheel (notches, positive away from the user) with the
    // pointer at a design point; delivered like a key, in order until stopped.
    void dispatchMouseScroll(float scrollY, Vec2 designPoint);

    // Cancels every touch in progress (for example when the app goes to the background).
    void cancelAllTouches();

    std::size_t getListenerCount() const;  // registered, including those joining later
    std::size_t getActiveTouchCount() const { return touches_.size(); }

private:
    struct ActiveTouch {
        Touch* touch;                          // retained
        std::vector<EventListener*> claimers;  // retained
    };

    void add(EventListener* listener, Node* node, int priority);
    // The listeners of a type that take part now, in delivery order, each retained.
    std::vector<EventListener*> collect(EventListener::Type type) const;
    void collectSceneGraph(const Node* node, const std::multimap<const Node*, EventListener*>& byNode,
                           std::vector<EventListener*>& out) const;
    void endTouch(int id, Vec2 point, bool cancelled);
    void beginDispatch() { ++dispatchDepth_; }
    void endDispatch();
    void unregister(EventListener* listener);
    void setPausedForTarget(const Node* node, bool paused);
    // Releases removed listeners and registers the ones added meanwhile.
    void flushPending();

    // Retained, in order of registration (ties in priority keep it).
    std::vector<EventListener*> registrations_;
    std::vector<EventListener*> pendingAdds_;
    std::vector<EventListener*> pendingReleases_;  // unregistered during a dispatch
    std::map<int, ActiveTouch> touches_;
    int dispatchDepth_ = 0;
};

}  // namespace engine
