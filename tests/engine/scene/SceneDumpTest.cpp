// The text dump of a scene.
#include "SceneFixture.h"

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/SceneDump.h"
#include "engine/Sprite.h"

namespace engine::testing {
namespace {

using SceneDumpTest = SceneFixture;

// Siblings are listed by z-order rather than by the order they were added, so the blank sprite at
// z -2 comes before the layer at 0.
TEST_F(SceneDumpTest, OneLineANodeDepthFirstWithTwoSpacesPerLevel) {
    writePng("ingame/num_b5.png", 40, 40);
    Layer* layer = Layer::create();
    layer->setPosition(10, 0);
    scene()->addChild(layer);
    Sprite* digit = Sprite::create("ingame/num_b5.png");
    digit->setPosition(100, 200);
    layer->addChild(digit, 7);
    // The quotes and the backslash are there so that the escaping of label text in the dump is
    // covered.
    Label* label = Label::createWithSystemFont("say \"hi\" \\ bye", "Arial", 12);
    // A child's position counts from its parent's lower left corner. The digit is centred on world
    // 110,200 and is 40 x 40, so its corner is at 90,180 and the label lands at 95.25,177. Both
    // 5.25 and 95.25 are exact ties, and the dump rounds them up to 5.3 and 95.3.
    label->setPosition(5.25f, -3.0f);
    label->setTag(3);
    label->setVisible(false);
    label->setOpacity(100);
    label->setScale(0.5f, 2.0f);
    digit->addChild(label);
    Sprite* blank = Sprite::create();
    scene()->addChild(blank, -2);

    // The text's size depends on the font in use, so it is measured here instead of being written
    // into the expected dump.
    const Size labelSize = label->getContentSize();
    char labelSizeText[64];
    std::snprintf(labelSizeText, sizeof labelSizeText, "%.1f,%.1f", labelSize.width, labelSize.height);
    const std::string expected =
        "Scene pos=0.0,0.0 world=0.0,0.0 size=480.0,800.0 z=0 tag=-1 visible=1 opacity=255 scale=1.0,1.0\n"
        "  Sprite pos=0.0,0.0 world=0.0,0.0 size=0.0,0.0 z=-2 tag=-1 visible=1 opacity=255 scale=1.0,1.0\n"
        "  Layer pos=10.0,0.0 world=10.0,0.0 size=480.0,800.0 z=0 tag=-1 visible=1 opacity=255 scale=1.0,1.0\n"
        "    Sprite image=ingame/num_b5.png pos=100.0,200.0 world=110.0,200.0 size=40.0,40.0 z=7 tag=-1 "
        "visible=1 opacity=255 scale=1.0,1.0\n"
        "      Label text=\"say \\\"hi\\\" \\\\ bye\" pos=5.3,-3.0 world=95.3,177.0 size=" +
        std::string(labelSizeText) + " z=0 tag=3 visible=0 opacity=100 scale=0.5,2.0\n";
    EXPECT_EQ(dumpSceneToString(scene()), expected);
}

TEST_F(SceneDumpTest, NegativeZeroIsPrintedAsZero) {
    Node* node = Node::create();
    // Rounded to one decimal, -0.01 would come out as -0.0, and -0.0f carries its sign already.
    // Both must lose it, in the local and the world position alike.
    node->setPosition(-0.01f, -0.0f);
    EXPECT_EQ(describeNode(*node),
              "Node pos=0.0,0.0 world=0.0,0.0 size=0.0,0.0 z=0 tag=-1 visible=1 opacity=255 scale=1.0,1.0");
}

}  // namespace
}  // namespace engine::testing
