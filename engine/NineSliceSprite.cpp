/*
 * Draws one picture as up to nine quads, so that a sprite can change size while its corners keep
 * theirs. The stored insets are resolved against the current image by getCapInsets at each draw,
 * which then pairs four source cuts with four target cuts on each axis. Sizes and insets are in
 * image pixels on the source side and in content units on the target side.
 */
#include "engine/NineSliceSprite.h"

#include <algorithm>

namespace engine {

NineSliceSprite* NineSliceSprite::create(const std::string& filename, const Rect& capInsets) {
    return createAutoreleasedWith<NineSliceSprite>(
        static_cast<bool (NineSliceSprite::*)(const std::string&, const Rect&)>(&NineSliceSprite::initWithFile),
        filename, capInsets);
}

bool NineSliceSprite::initWithFile(const std::string& filename, const Rect& capInsets) {
    if (!Sprite::initWithFile(filename)) return false;
    capInsets_ = capInsets;
    return true;
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) { setDrawn(capInsets_, capInsets); }

// A centre without area on either axis replaces the whole rectangle: a 90 by 60 image then gives
// {30, 20, 30, 20}. Without an image the result is a zero rectangle.
Rect NineSliceSprite::getCapInsets() const {
    const std::shared_ptr<const Image>& image = getImage();
    if (!image) return Rect::ZERO;
    const auto w = static_cast<float>(image->getWidth());
    const auto h = static_cast<float>(image->getHeight());
    if (capInsets_.size.width <= 0.0f || capInsets_.size.height <= 0.0f)
        return {w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f};
    // Keep the centre inside the picture.
    const float x = std::clamp(capInsets_.origin.x, 0.0f, w);
    const float y = std::clamp(capInsets_.origin.y, 0.0f, h);
    // The size is cut to what is left after the origin: with w = 90, x = 80 and a width of 30 the
    // centre is 10 wide, so the far cap is never negative.
    return {x, y, std::min(capInsets_.size.width, w - x), std::min(capInsets_.size.height, h - y)};
}

void NineSliceSprite::draw(DrawList& list, const Transform& transform) {
    const std::shared_ptr<const Image>& image = getImage();
    const Size& size = getContentSize();
    if (!image || size.width <= 0.0f || size.height <= 0.0f || getOpacity() == 0) return;
    const auto w = static_cast<float>(image->getWidth());
    const auto h = static_cast<float>(image->getHeight());
    const Rect inset = getCapInsets();
    float left = inset.getMinX(), right = w - inset.getMaxX();
    float top = inset.getMinY(), bottom = h - inset.getMaxY();
    // Smaller than the two caps together: shrink the caps in proportion.
    const float fitX = left + right > size.width ? size.width / (left + right) : 1.0f;
    const float fitY = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;

    // Source columns/rows in image pixels (rows from the top), targets in content space (y up).
    const float srcX[4] = {0.0f, left, w - right, w};
    const float srcY[4] = {0.0f, top, h - bottom, h};
    // With caps of 10 and 10 and a width of 15, fitX is 0.75 and the cuts are 0, 7.5, 7.5, 15: the
    // caps meet and the middle column is empty.
    const float dstX[4] = {0.0f, left * fitX, size.width - right * fitX, size.width};
    const float dstYTop[4] = {size.height, size.height - top * fitY, bottom * fitY, 0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect src(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            const Rect dst(dstX[col], dstYTop[row + 1], dstX[col + 1] - dstX[col], dstYTop[row] - dstYTop[row + 1]);
            // An inset touching the image's edge, or caps that fill the target, leave empty parts;
            // these add no quad.
            if (src.size.width <= 0.0f || src.size.height <= 0.0f || dst.size.width <= 0.0f ||
                dst.size.height <= 0.0f) {
                continue;
            }
            TexturedQuad quad;
            quad.image = image;
            quad.corners = quadFor(dst, transform);
            quad.sourceRect = src;
            quad.tint = getColor();
            quad.alpha = static_cast<float>(getOpacity()) / 255.0f;
            quad.node = this;
            list.add(std::move(quad));
        }
    }
}

}  // namespace engine
