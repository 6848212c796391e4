/*
 * Shows a string as a row of sprites, one picture for each character, named prefix + character +
 * "." + extension. A change of text or alignment goes through makeNumSprite(), which detaches the
 * old row and builds a new one. Colour, visibility and actions are applied only to the sprites
 * present at the call, so they have to be set again after a rebuild.
 */
#include "game/SpriteNumber.h"

#include <algorithm>

#include "data/RecordFormat.h"
#include "engine/Action.h"
#include "engine/Image.h"
#include "engine/Sprite.h"

namespace {

// A negative number shows as 0. The overloads that take a string use the text as it is.
std::string nonNegativeText(int num) { return std::to_string(std::max(num, 0)); }

}  // namespace

SpriteNumber* SpriteNumber::create(const std::string& num, int zOrder, const std::string& prefix,
                                   const std::string& ext, engine::Node* parent, bool frame) {
    return engine::createAutoreleased<SpriteNumber>(num, zOrder, prefix, ext, parent, frame);
}

SpriteNumber* SpriteNumber::create(int num, int zOrder, const std::string& prefix, const std::string& ext,
                                   engine::Node* parent, bool frame) {
    return create(nonNegativeText(num), zOrder, prefix, ext, parent, frame);
}

SpriteNumber* SpriteNumber::create(int num, const std::string& prefix, const std::string& ext) {
    return create(nonNegativeText(num), 0, prefix, ext, nullptr, false);
}

SpriteNumber* SpriteNumber::create(const std::string& num, const std::string& prefix, const std::string& ext) {
    return create(num, 0, prefix, ext, nullptr, false);
}

SpriteNumber::~SpriteNumber() = default;

bool SpriteNumber::init(const std::string& num, int zOrder, const std::string& prefix, const std::string& ext,
                        engine::Node* parent, bool frame) {
    if (!engine::Node::init()) return false;
    m_strNum = num;
    m_iZOrder = zOrder;
    m_strPrefix = prefix;
    m_strExt = ext;
    // Given another node as parent, the sprites are placed in that node's coordinates; without one
    // this node holds them itself.
    m_parent = parent != nullptr ? parent : this;
    m_bFrame = frame;
    makeNumSprite();
    return true;
}

void SpriteNumber::setNum(int num) { setNum(nonNegativeText(num)); }

void SpriteNumber::setNum(const std::string& num) {
    m_strNum = num;
    makeNumSprite();
}

void SpriteNumber::setNum(int num, int zOrder) {
    // Stored before the text because the rebuild inside setNum() passes it to addChild().
    m_iZOrder = zOrder;
    setNum(num);
}

void SpriteNumber::setNum(const std::string& num, int zOrder) {
    setNum(num);
    m_iZOrder = zOrder;
}

int SpriteNumber::getNum() const {
    // As atoi reads it, but a number beyond int saturates instead of being undefined.
    return record::toInt32(m_strNum);
}

void SpriteNumber::setAlign(int align) {
    m_iAlign = align;
    makeNumSprite();
}

void SpriteNumber::runActionNum(engine::Action* action) {
    if (action == nullptr) return;
    // A running action keeps its own target and progress, so each sprite gets a clone and the one
    // passed in is never started.
    for (const auto& sprite : m_numSprites) sprite->runAction(action->clone());
}

void SpriteNumber::setColorNum(const engine::Color3B& color) {
    for (const auto& sprite : m_numSprites) sprite->setColor(color);
}

void SpriteNumber::setVisibleNum(bool visible) {
    for (const auto& sprite : m_numSprites) sprite->setVisible(visible);
}

// The width is the unscaled sum of the pictures, scaled here and cut to a whole number: 45 at
// scale 0.5 gives 22.
int SpriteNumber::getNumWidth() const { return static_cast<int>(static_cast<float>(m_iWidth) * getScale()); }

engine::Rect SpriteNumber::getBoundingBox() const {
    if (m_numSprites.empty()) return engine::Rect::ZERO;
    // Starts from the first sprite's box, since starting from an empty one at the origin would
    // stretch the result to include the origin. The box is in the coordinates of the sprites'
    // parent.
    engine::Rect box = m_numSprites.front()->getBoundingBox();
    for (std::size_t i = 1; i < m_numSprites.size(); ++i) {
        const engine::Rect next = m_numSprites[i]->getBoundingBox();
        const float minX = std::min(box.getMinX(), next.getMinX());
        const float minY = std::min(box.getMinY(), next.getMinY());
        const float maxX = std::max(box.getMaxX(), next.getMaxX());
        const float maxY = std::max(box.getMaxY(), next.getMaxY());
        box = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    }
    return box;
}

engine::Sprite* SpriteNumber::createCharSprite(const std::string& name) const {
    // The engine keeps every picture in one cache by name, so a frame name is
    // probed there quietly; a file name is loaded (a missing one is reported).
    if (m_bFrame && engine::TextureCache::getInstance().tryAddImage(name) == nullptr) return nullptr;
    // A sprite without a picture counts as missing, and the caller then skips that character.
    engine::Sprite* sprite = engine::Sprite::create(name);
    if (sprite == nullptr || !sprite->hasImage()) return nullptr;
    return sprite;
}

void SpriteNumber::makeNumSprite() {
    for (const auto& sprite : m_numSprites) {
        // Taken from wherever it sits now, kept alive by the list until it is cleared.
        if (engine::Node* holder = sprite->getParent()) holder->removeChild(sprite.get(), false);
    }
    m_numSprites.clear();
    if (m_strNum.empty()) {
        m_iWidth = 0;
        return;
    }

    // Built in a first pass and placed in a second, because centre and right alignment need the
    // total width before the first sprite can be positioned.
    std::vector<engine::RefPtr<engine::Sprite>> sprites;
    int total = 0;
    for (const char c : m_strNum) {
        engine::Sprite* sprite = createCharSprite(m_strPrefix + c + "." + m_strExt);
        // A character without a picture takes no width, so its neighbours close up.
        if (sprite == nullptr) continue;
        total += static_cast<int>(sprite->getContentSize().width);
        sprites.emplace_back(sprite);
    }
    m_iWidth = total;

    // Any alignment other than centre or right starts at 0 and runs rightwards. Three pictures 20
    // wide total 60: centred they start at -30, right-aligned at -60.
    float start = 0.0f;
    if (m_iAlign == ALIGN_CENTER) start = -static_cast<float>(m_iWidth) / 2.0f;
    if (m_iAlign == ALIGN_RIGHT) start = -static_cast<float>(m_iWidth);

    int before = 0;
    for (const auto& sprite : sprites) {
        // Cut to a whole number just as in the total, so the row ends exactly where the alignment
        // expects.
        const int width = static_cast<int>(sprite->getContentSize().width);
        // Half the width is added because the position is that of the sprite's middle: the centred
        // row of three lands at -20, 0 and 20.
        sprite->setPosition(start + static_cast<float>(before) + static_cast<float>(width) / 2.0f, 0.0f);
        before += width;
        m_parent->addChild(sprite.get(), m_iZOrder, kCharTag);
        m_numSprites.push_back(sprite);
    }
}
