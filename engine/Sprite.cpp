/*
 * Keeps a sprite's picture as four values (file name, image, source rectangle and blank flag) and
 * turns them into one textured quad per draw. The texture setters write them through setDrawn and
 * then set the content size, which is the size draw() gives the quad. The create functions run the
 * matching init method, which calls Node::init() before touching the picture.
 */
#include "engine/Sprite.h"

#include <utility>

namespace engine {

Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return createAutoreleasedWith<Sprite>(static_cast<bool (Sprite::*)(const std::string&)>(&Sprite::initWithFile),
                                          filename);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createAutoreleasedWith<Sprite>(
        static_cast<bool (Sprite::*)(const std::string&, const Rect&)>(&Sprite::initWithFile), filename, rect);
}

Sprite* Sprite::createLike(const Sprite& model) { return createAutoreleasedWith<Sprite>(&Sprite::initLike, model); }

bool Sprite::init() { return Node::init(); }

bool Sprite::initLike(const Sprite& model) {
    if (!init()) return false;
    setTextureLike(model);
    return true;
}

// Flips, colour and opacity stay this sprite's own. The size comes from the model's content size,
// not its rectangle, so a size set separately on the model carries over.
void Sprite::setTextureLike(const Sprite& model) {
    if (&model == this) return;
    setDrawn(fileName_, model.fileName_);
    setDrawn(image_, model.image_);
    setDrawn(blank_, model.blank_);
    setDrawn(textureRect_, model.textureRect_);
    setContentSize(model.getContentSize());
}

bool Sprite::initWithFile(const std::string& filename) {
    if (!init()) return false;
    setTexture(filename);
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (!initWithFile(filename)) return false;
    // Skipped for a missing image, which would otherwise get the size of a part that cannot be
    // drawn.
    if (image_) setTextureRect(rect);
    return true;
}

// Unlike setTexture, leaves the source rectangle and content size as they were.
void Sprite::loadImage(const std::string& filename) {
    setDrawn(fileName_, filename);
    setDrawn(image_, TextureCache::getInstance().addImage(filename));
    setDrawn(blank_, false);
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::getInstance().addImage(filename), filename);
}

void Sprite::setTexture(std::shared_ptr<const Image> image, const std::string& filename) {
    setDrawn(fileName_, filename);
    setDrawn(image_, std::move(image));
    setDrawn(blank_, false);
    // Reads the member because the parameter has been moved from. A 64x32 image gives (0, 0, 64,
    // 32).
    setDrawn(textureRect_, image_ ? Rect(0.0f, 0.0f, static_cast<float>(image_->getWidth()),
                                         static_cast<float>(image_->getHeight()))
                                  : Rect::ZERO);
    setContentSize(textureRect_.size);
}

void Sprite::setTextureRect(const Rect& rect) {
    setDrawn(textureRect_, rect);
    // A name without an image means a failed load, which stays undrawn rather than turning into a
    // white rectangle.
    setDrawn(blank_, image_ == nullptr && fileName_.empty());
    setContentSize(rect.size);
}

void Sprite::draw(DrawList& list, const Transform& transform) {
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f || (!image_ && !blank_) || getOpacity() == 0) return;
    TexturedQuad& quad = list.emplace<TexturedQuad>();
    quad.image = image_;
    quad.corners = quadFor(Rect(Vec2::ZERO, size), transform);
    // Flips swap corners and leave the source rectangle alone. Both together exchange 0 with 2 and
    // 1 with 3, a half turn.
    if (flippedX_) {
        std::swap(quad.corners[0], quad.corners[1]);
        std::swap(quad.corners[2], quad.corners[3]);
    }
    if (flippedY_) {
        std::swap(quad.corners[0], quad.corners[3]);
        std::swap(quad.corners[1], quad.corners[2]);
    }
    quad.sourceRect = textureRect_;
    quad.tint = getColor();
    quad.alpha = static_cast<float>(getOpacity()) / 255.0f;
    quad.node = this;
}

}  // namespace engine
