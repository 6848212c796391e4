#pragma once
// A picture from an image file (or a plain white rectangle), drawn with the
// node's colour as tint and its own opacity.
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"

namespace engine {

class Sprite : public Node {
public:
    // No picture, size 0: a container, or a blank rectangle once setTextureRect is called.
    static Sprite* create();
    // Size = the image's size. A missing image gives a sprite of size 0 (reported once).
    static Sprite* create(const std::string& filename);
    // A part of the image, in image pixels from its top left.
    static Sprite* create(const std::string& filename, const Rect& rect);
    // The picture of `model` (its file name, image and part), without looking
    // the file up again: for scenes that draw the same picture many times.
    static Sprite* createLike(const Sprite& model);

    Sprite();
    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initLike(const Sprite& model);
    const char* kindName() const override { return "Sprite"; }

    // Replaces the picture; the size becomes the new image's size.
    void setTexture(const std::string& filename);
    // Replaces the picture with that of `model` (name, image and part), without a file lookup.
    void setTextureLike(const Sprite& model);
    // Replaces the picture with one already loaded (from the TextureCache) under
    // that file name: no file lookup, so swapping among a few known pictures
    // many times a frame costs nothing but the copy of the name.
    void setTexture(std::shared_ptr<const Image> image, const std::string& filename);
    // With a picture: the part drawn. Without: a blank white rectangle of that size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    const std::string& getFileName() const { return fileName_; }
    const std::shared_ptr<const Image>& getImage() const { return image_; }
    bool hasImage() const { return image_ != nullptr; }
    // True for the white rectangle of setTextureRect on a sprite without a picture.
    bool isBlank() const { return blank_; }

    void setFlippedX(bool flipped) { setDrawn(flippedX_, flipped); }
    void setFlippedY(bool flipped) { setDrawn(flippedY_, flipped); }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(DrawList& list, const Transform& transform) override;

protected:
    // Shared by subclasses that draw the picture their own way.
    void loadImage(const std::string& filename);

private:
    std::string fileName_;
    std::shared_ptr<const Image> image_;
    Rect textureRect_;
    bool blank_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
