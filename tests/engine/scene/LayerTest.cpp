// Layers: key and touch handlers through their own listeners, coloured layers.
#include <gmock/gmock.h>

#include "SceneFixture.h"

#include "engine/Event.h"
#include "engine/Layer.h"

namespace engine::testing {
namespace {

// Presses and releases go into one list in arrival order, so a test can check the order as well as
// the count.
class KeyLayer : public Layer {
public:
    std::vector<std::pair<KeyCode, bool>> keys;
    // Consulted on release alone. A press passes on to lower layers whatever this is set to.
    bool consume = false;
    int touches = 0;
    void onKeyPressed(KeyCode key, Event*) override { keys.emplace_back(key, true); }
    void onKeyReleased(KeyCode key, Event* event) override {
        // The event is recorded before propagation stops, so a consuming layer still counts the
        // release it keeps from the others.
        keys.emplace_back(key, false);
        if (consume) event->stopPropagation();
    }
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return true;
    }
};

using LayerTest = SceneFixture;

TEST_F(LayerTest, KeyboardEnabledLayerGetsPressAndRelease) {
    KeyLayer* layer = createAutoreleased<KeyLayer>();
    layer->setKeyboardEnabled(true);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    // Enabling the keyboard is not enough by itself: the layer must also be in the running scene
    // before keys reach it.
    dispatcher()->dispatchKey(KeyCode::BACK, true);  // not on stage yet
    EXPECT_TRUE(layer->keys.empty());

    scene()->addChild(layer);
    dispatcher()->dispatchKey(KeyCode::BACK, true);
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_THAT(layer->keys, ::testing::ElementsAre(std::pair(KeyCode::BACK, true), std::pair(KeyCode::BACK, false)));

    layer->setKeyboardEnabled(false);
    // The layer is still on stage here, so the size staying at 2 comes from the disabled keyboard
    // and not from removal.
    dispatcher()->dispatchKey(KeyCode::ESCAPE, false);
    EXPECT_EQ(layer->keys.size(), 2u);
}

TEST_F(LayerTest, TopmostLayerHearsTheKeyFirstAndMayConsumeIt) {
    KeyLayer* below = createAutoreleased<KeyLayer>();
    KeyLayer* above = createAutoreleased<KeyLayer>();
    below->setKeyboardEnabled(true);
    above->setKeyboardEnabled(true);
    scene()->addChild(below, 0);
    scene()->addChild(above, 10);
    // With consume still false the release passes from z 10 down to z 0, and both layers log one
    // entry.
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(above->keys.size(), 1u);
    EXPECT_EQ(below->keys.size(), 1u);
    above->consume = true;
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(above->keys.size(), 2u);
    // The second release stops at the upper layer, so the counts end at 2 and 1.
    EXPECT_EQ(below->keys.size(), 1u);
}

TEST_F(LayerTest, RemovedLayerHearsNothingMore) {
    KeyLayer* layer = createAutoreleased<KeyLayer>();
    // Removal drops the scene graph's reference, while the expectations after it still read the
    // layer's counters. This reference keeps the object valid until the test ends.
    RefPtr<KeyLayer> keep(layer);
    layer->setKeyboardEnabled(true);
    layer->setTouchEnabled(true);
    scene()->addChild(layer);
    dispatcher()->dispatchTouchBegan(1, {10, 10});
    dispatcher()->dispatchTouchEnded(1, {10, 10});
    EXPECT_EQ(layer->touches, 1);
    layer->removeFromParent();
    // Removal with cleanup switches the keyboard flag itself off, so a layer that is added again
    // has to be enabled again.
    EXPECT_FALSE(layer->isKeyboardEnabled());
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    dispatcher()->dispatchTouchBegan(2, {10, 10});
    dispatcher()->dispatchTouchEnded(2, {10, 10});
    EXPECT_TRUE(layer->keys.empty());
    EXPECT_EQ(layer->touches, 1);
}

TEST_F(LayerTest, ColouredLayerFillsItsSizeWithItsColourAndAlpha) {
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 200));
    scene()->addChild(dim);
    EXPECT_EQ(dim->getContentSize(), Size(480, 800));
    // The fourth colour component becomes the node's opacity, and the quad carries it as a
    // fraction: 200 / 255, about 0.784.
    EXPECT_EQ(dim->getOpacity(), 200);
    const auto quads = frame().quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->tint, Color3B::BLACK);
    EXPECT_FLOAT_EQ(quads[0]->alpha, 200.0f / 255.0f);
    // Corner 2 is the top right one. At (480, 800) it shows that the quad spans the whole layer
    // size.
    EXPECT_TRUE(quads[0]->corners[2].fuzzyEquals({480, 800}));
}

}  // namespace
}  // namespace engine::testing
