#pragma once
// A decimal number drawn as a row of pictures, one per character: the
// picture of character c is prefix + c + "." + ext. The pictures go into a
// parent node (the widget itself unless another one is given), aligned left,
// centred or right on the widget's origin. A character without a picture is
// left out and takes no room.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class Action;
class Sprite;
}  // namespace engine

class SpriteNumber : public engine::Node {
public:
    // The alignments, with the values of the engine's horizontal text alignment.
    enum Align { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };
    // The tag of every character picture in its parent.
    static constexpr int kCharTag = 88;

    static SpriteNumber* create(const std::string& num, int zOrder, const std::string& prefix, const std::string& ext,
                                engine::Node* parent, bool frame);
    // num is drawn as max(num, 0).
    static SpriteNumber* create(int num, int zOrder, const std::string& prefix, const std::string& ext,
                                engine::Node* parent, bool frame);
    // Depth 0, in the widget itself, from files.
    static SpriteNumber* create(int num, const std::string& prefix, const std::string& ext);
    static SpriteNumber* create(const std::string& num, const std::string& prefix, const std::string& ext);

    SpriteNumber() = default;
    ~SpriteNumber() override;

    using engine::Node::init;
    // A null parent means the widget itself.
    bool init(const std::string& num, int zOrder, const std::string& prefix, const std::string& ext,
              engine::Node* parent, bool frame);
    const char* kindName() const override { return "SpriteNumber"; }

    void setNum(int num);
    void setNum(const std::string& num);
    // The new depth applies to this rebuild.
    void setNum(int num, int zOrder);
    // The new depth applies from the next rebuild on.
    void setNum(const std::string& num, int zOrder);
    // The text as a decimal number (leading digits, 0 without any), limited to int.
    int getNum() const;
    const std::string& getString() const { return m_strNum; }

    void setAlign(int align);
    int getAlign() const { return m_iAlign; }

    // Runs a copy of the action on every character picture.
    void runActionNum(engine::Action* action);
    void setColorNum(const engine::Color3B& color);
    void setVisibleNum(bool visible);

    // The pictures' total width times the widget's x scale, truncated.
    int getNumWidth() const;
    // The union of the pictures' boxes in their parent's space; zero without pictures.
    virtual engine::Rect getBoundingBox() const;

    const std::vector<engine::RefPtr<engine::Sprite>>& getNumSprites() const { return m_numSprites; }

private:
    void makeNumSprite();
    engine::Sprite* createCharSprite(const std::string& name) const;

    std::vector<engine::RefPtr<engine::Sprite>> m_numSprites;
    engine::Node* m_parent = nullptr;
    std::string m_strNum;
    std::string m_strPrefix;
    std::string m_strExt;
    int m_iZOrder = 0;
    int m_iAlign = ALIGN_CENTER;
    bool m_bFrame = false;
    int m_iWidth = 0;
};
