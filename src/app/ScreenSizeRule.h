#pragma once
// When a screen-size event changes the frame: only for a positive size that
// differs from the current frame, and only when there is a view.

struct FrameSize {
    float width = 0.0f;
    float height = 0.0f;
};

constexpr bool screenSizeChangeApplies(int width, int height, bool hasView, FrameSize current) {
    if (width <= 0 || height <= 0 || !hasView) return false;
    return !(current.width == static_cast<float>(width) && current.height == static_cast<float>(height));
}
