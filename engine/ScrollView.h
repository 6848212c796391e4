#pragma once
// A vertically scrolling view: a container node moved up and down inside a
// clipped view rectangle (its own space, origin bottom left). Dragging inside
// the view or turning the mouse wheel over it moves the container; the offset
// stays within the content.
#include "engine/Layer.h"

namespace engine {

class EventListenerMouse;
class EventListenerTouchOneByOne;

class ScrollView : public Layer {
public:
    // A new empty container is made when none is given.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool initWithViewSize(const Size& viewSize, Node* container);
    const char* kindName() const override { return "ScrollView"; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);

    // The container's size (the scrollable content). Keeps the top of the
    // content where it was.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    // The container's position. y ranges over [minContainerOffset, maxContainerOffset]:
    // the minimum shows the top of the content, the maximum its bottom.
    void setContentOffset(const Vec2& offset);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    void scrollToTop();
    void scrollToBottom();

    void setTouchScrollEnabled(bool enabled) { touchScrollEnabled_ = enabled; }
    bool isDragging() const { return dragging_; }

    void visit(DrawList& list, const Transform& parentTransform) override;
    void onEnter() override;
    void cleanup() override;

private:
    Vec2 clampOffset(const Vec2& offset) const;
    bool touchBegan(const Vec2& location);
    void touchMoved(const Vec2& location, const Vec2& previous);
    void touchEnded();
    // A turn of the mouse wheel over the view scrolls it; true when it did.
    bool wheelTurned(float turn, const Vec2& location);
    void registerListener();

    static constexpr float kWheelStep = 40.0f;  // design points per notch

    Size viewSize_;
    Node* container_ = nullptr;                       // a child
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    EventListenerMouse* wheelListener_ = nullptr;     // retained
    bool touchScrollEnabled_ = true;
    bool dragging_ = false;
};

}  // namespace engine
