#pragma once
// A picture cut into 3 x 3 parts: the corners keep their size, the edges stretch
// along one axis and the centre along both when the content size changes.
#include "engine/Sprite.h"

namespace engine {

class NineSliceSprite : public Sprite {
public:
    // capInsets: the stretchable centre, in image pixels from the image's top left.
    // A zero rectangle takes the middle third in each direction.
    static NineSliceSprite* create(const std::string& filename, const Rect& capInsets = Rect::ZERO);
    bool initWithFile(const std::string& filename, const Rect& capInsets);
    const char* kindName() const override { return "NineSliceSprite"; }

    void setCapInsets(const Rect& capInsets);
    // The insets in use (the default already resolved).
    Rect getCapInsets() const;

    void draw(DrawList& list, const Transform& transform) override;

private:
    Rect capInsets_;
};

}  // namespace engine
