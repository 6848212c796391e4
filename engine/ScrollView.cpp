/*
 * Scrolls a container node vertically behind a fixed view rectangle. Dragging and the mouse wheel
 * both end in setContentOffset(), which clamps the container's position, so input handlers need no
 * limits of their own. The offset is the container's bottom edge in view space: lower values show
 * content nearer the top. Listeners are created on entering and dropped in cleanup(), and
 * viewSize_ bounds the scrolling, the hit tests and the clipping alike.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

namespace engine {

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleasedWith<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

ScrollView::~ScrollView() {
    // These are still set only if cleanup() has not run since the listeners were registered.
    if (listener_) listener_->release();
    if (wheelListener_) wheelListener_->release();
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    viewSize_ = viewSize;
    // The qualified call sizes this node; the class's own setContentSize() would size the
    // container. viewSize_ must be set before setContainer(), which places the content by its
    // height.
    Node::setContentSize(viewSize);
    setContainer(container ? container : Node::create());
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    setDrawn(viewSize_, size);
    Node::setContentSize(size);
    // A new view height changes the limits, so the current offset is clamped again.
    setContentOffset(getContentOffset());
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    // The offset arithmetic takes the container's position to be its bottom left corner.
    container_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(container_);
    // Show the top of the content.
    container_->setPosition(0.0f, viewSize_.height - container_->getContentSize().height * container_->getScaleY());
    setContentOffset(container_->getPosition());
}

void ScrollView::setContentSize(const Size& size) {
    if (!container_) return;
    // Suppose a view of height 100 shows the top of unscaled content 300 high: y is -200 and the
    // top edge is at 100. Growing the content to 500 gives y = 100 - 500 = -400, so the top edge
    // stays put.
    const float top = container_->getPositionY() + container_->getContentSize().height * container_->getScaleY();
    container_->setContentSize(size);
    setContentOffset(Vec2(0.0f, top - size.height * container_->getScaleY()));
}

const Size& ScrollView::getContentSize() const { return container_ ? container_->getContentSize() : Size::ZERO; }

Vec2 ScrollView::minContainerOffset() const {
    const float height = container_ ? container_->getContentSize().height * container_->getScaleY() : 0.0f;
    // Content 300 high in a view of 100 gives -200. Content only 60 high gives 40, which aligns
    // its top with the view's top.
    return {0.0f, viewSize_.height - height};
}

// For content shorter than the view both limits are equal, so it cannot scroll. The maximum is
// never below the minimum, as std::clamp requires.
Vec2 ScrollView::maxContainerOffset() const { return {0.0f, std::max(minContainerOffset().y, 0.0f)}; }

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    return {0.0f, std::clamp(offset.y, minContainerOffset().y, maxContainerOffset().y)};
}

void ScrollView::setContentOffset(const Vec2& offset) {
    if (container_) container_->setPosition(clampOffset(offset));
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2::ZERO; }

void ScrollView::scrollToTop() { setContentOffset(minContainerOffset()); }
void ScrollView::scrollToBottom() { setContentOffset(maxContainerOffset()); }

void ScrollView::registerListener() {
    // Entering again without a cleanup() in between keeps the existing listeners instead of adding
    // a second pair.
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    // Screens under the view still see the touch; the view only moves its content.
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch->getLocation()); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        touchMoved(touch->getLocation(), touch->getPreviousLocation());
    };
    listener_->onTouchEnded = [this](Touch*, Event*) { touchEnded(); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchEnded(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    wheelListener_ = EventListenerMouse::create();
    wheelListener_->retain();
    wheelListener_->onMouseScroll = [this](float turn, Vec2 location, Event* event) {
        // Only a turn that this view used is stopped; outside the view or during a drag the event
        // carries on.
        if (wheelTurned(turn, location)) event->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheelListener_, this);
}

bool ScrollView::wheelTurned(float turn, const Vec2& location) {
    if (!touchScrollEnabled_ || !isVisible() || dragging_) return false;
    if (!Rect(Vec2::ZERO, viewSize_).containsPoint(convertToNodeSpace(location))) return false;
    // Turned away from the user the content moves down, showing what is above.
    setContentOffset(getContentOffset() - Vec2(0.0f, turn * kWheelStep));
    return true;
}

void ScrollView::onEnter() {
    registerListener();
    Layer::onEnter();
}

void ScrollView::cleanup() {
    Layer::cleanup();
    if (listener_) {
        listener_->release();
        // Clearing the pointer keeps the destructor from releasing twice and lets the next
        // onEnter() register afresh.
        listener_ = nullptr;
    }
    if (wheelListener_) {
        wheelListener_->release();
        wheelListener_ = nullptr;
    }
}

bool ScrollView::touchBegan(const Vec2& location) {
    // While one touch is dragging, further touches are refused, so two fingers cannot move the
    // content against each other.
    if (!touchScrollEnabled_ || !isVisible() || dragging_) return false;
    if (!Rect(Vec2::ZERO, viewSize_).containsPoint(convertToNodeSpace(location))) return false;
    dragging_ = true;
    return true;
}

void ScrollView::touchMoved(const Vec2& location, const Vec2& previous) {
    if (!dragging_) return;
    // Both points are converted first, so the distance is in the view's own units even when the
    // view is scaled.
    const float dy = convertToNodeSpace(location).y - convertToNodeSpace(previous).y;
    // Each step starts from the clamped offset, so movement past an end is not stored up and
    // reversing the drag moves the content at once.
    setContentOffset(getContentOffset() + Vec2(0.0f, dy));
}

void ScrollView::touchEnded() { dragging_ = false; }

void ScrollView::visit(DrawList& list, const Transform& parentTransform) {
    visitClipped(list, parentTransform, Rect(Vec2::ZERO, viewSize_));
}

}  // namespace engine
