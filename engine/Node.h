#pragma once
// The scene-graph node: transform, children ordered by local z-order, the
// node's actions and schedules, and the visit that fills a DrawList.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Scheduler;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;

    virtual bool init();
    // Kind shown by dumpScene.
    virtual const char* kindName() const { return "Node"; }

    // --- transform -------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Normalised: (0,0) bottom left, (1,1) top right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // the x scale
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Content rectangle transformed into the parent's space (axis-aligned box).
    Rect getBoundingBox() const;
    Transform getNodeToParentTransform() const;
    Transform getParentToNodeTransform() const;
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the content's bottom left.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- look ------------------------------------------------------------
    // Each node draws with its own opacity; children are not affected.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // A node a tap acts on that no button registry knows of (a host moving a
    // key focus over the screen's buttons offers it too).
    void setKeyFocusable(bool focusable) { keyFocusable_ = focusable; }
    bool isKeyFocusable() const { return keyFocusable_; }
    // Which focusable node a key focus starts on: the lowest rank above 0
    // (0, the default, is no preference).
    void setKeyFocusRank(int rank) { keyFocusRank_ = rank; }
    int getKeyFocusRank() const { return keyFocusRank_; }

    // --- identity --------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained until replaced or the node dies.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // Not used for drawing order; kept for callers that compare it.
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }

    // --- hierarchy -------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted for drawing: by local z-order, ties in the order they were added.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Moves the node among its siblings; among equal z-orders it goes last.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);

    // --- life cycle ------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();
    // Pauses/resumes this node's actions, schedules and listeners.
    void pause();
    void resume();

    // --- actions ---------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling ------------------------------------------------------
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Every `interval` seconds (0: every frame) until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- drawing ---------------------------------------------------------
    // A count that moves whenever anything a visit draws may have changed: a
    // node's place, size or look, a picture, a text, children added, removed or
    // reordered, the scene switched. While it stands still a visit draws the
    // same list as before, so a window showing that list need not visit.
    static std::uint64_t pictureGeneration() { return pictureGeneration_; }
    // For a change the setters below do not see (a transition's progress).
    static void markPictureChanged() { ++pictureGeneration_; }
    // Children with negative z-order, then this node, then the others.
    virtual void visit(DrawList& list, const Transform& parentTransform);
    // Draws this node alone; `transform` maps its content space to design space.
    virtual void draw(DrawList& list, const Transform& transform);

protected:
    // Stores a value a visit draws with, counting a change of the picture when it differs.
    template <class T, class U>
    static void setDrawn(T& field, U&& value) {
        if (!(field == value)) ++pictureGeneration_;
        field = std::forward<U>(value);
    }
    // Corners of a rectangle in content space, mapped by `transform`.
    static Quad quadFor(const Rect& local, const Transform& t) {
        return {t.apply({local.getMinX(), local.getMinY()}), t.apply({local.getMaxX(), local.getMinY()}),
                t.apply({local.getMaxX(), local.getMaxY()}), t.apply({local.getMinX(), local.getMaxY()})};
    }
    // visit() for a visible node clipped to `local`, a rectangle in its content space.
    void visitClipped(DrawList& list, const Transform& parentTransform, const Rect& local);

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void reorderChildInternal(Node* child, int localZOrder);
    // Sets the child's z-order and inserts it into children_ at its drawing place.
    void placeChild(Node* child, int localZOrder);
    void releaseChildren();
    // The children with negative z-order, this node, then the others.
    void visitOwnAndChildren(DrawList& list, const Transform& ownTransform);

    inline static std::uint64_t pictureGeneration_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    mutable Transform localTransform_;  // getNodeToParentTransform(), while not dirty
    mutable bool transformDirty_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool visible_ = true;
    bool keyFocusable_ = false;
    int keyFocusRank_ = 0;
    bool running_ = false;
    int tag_ = -1;
    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
};

}  // namespace engine
