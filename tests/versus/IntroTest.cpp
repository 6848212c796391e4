// The versus intro on the game's pictures, built with a bridge, a store and a
// clock of the test's own: both players' panels as the bridge and the store
// say, slid to the middle with the "vs" mark and its sound; every tick holds
// the clock; a stage the bridge received ends the intro, and giving up clears
// that bridge's match. The game's own bridge is left as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "bridge/MessageStack.h"
#include "bridge/SudokuNetwork.h"
#include "data/HostMessage.h"
#include "data/PlayClock.h"
#include "data/hDataManager.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "shell/Services.h"
#include "shell/hSound.h"
#include "versus/MultiLayer.h"

namespace {

// The labels' texts under a node, in child order.
std::vector<std::string> labelsOf(const engine::Node* node) {
    // Direct children only; sprites and other nodes are skipped, so an index here counts labels
    // and not children.
    std::vector<std::string> texts;
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(child)) texts.push_back(label->getString());
    }
    return texts;
}

// Returns the first direct child showing that image, or null if there is none. Deeper descendants
// are not searched.
const engine::Sprite* childSprite(const engine::Node* node, const std::string& image) {
    for (const engine::Node* child : node->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getFileName() == image) return sprite;
    }
    return nullptr;
}

// Keeps child order, which the caller relies on to tell the player's own panel from the
// opponent's.
std::vector<const engine::Sprite*> childSprites(const engine::Node* node, const std::string& image) {
    std::vector<const engine::Sprite*> found;
    for (const engine::Node* child : node->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getFileName() == image) found.push_back(sprite);
    }
    return found;
}

}  // namespace

// Gives each test a store, bridge and clock of its own and a running scene to put the intro in.
// The intro works on these very objects, so a test changes them to steer it and reads them to see
// what it did.
class VersusIntroTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({VERSUS_CONTENT_DIR});
        // The store is built after the base fixture is set up and dropped before it is torn down;
        // holding it in an optional makes that order possible.
        store_.emplace(dataDir().string() + "/");
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        frames(1);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();  // the intro goes before its store
        store_.reset();
        EngineFixture::TearDown();
    }

    MultiLayer* open() {
        // The sound object is the shared one, unlike the store, bridge and clock. Creation may
        // yield null, which is passed on for the caller to assert.
        MultiLayer* intro = MultiLayer::create({*store_, *hSound::SharedInstance(), bridge_, clock_});
        if (intro != nullptr) scene_->addChild(intro);
        return intro;
    }
    // Searches the scene by type instead of keeping the pointer from open(), which must not be
    // used once the intro has removed itself.
    bool introShown() const {
        for (const engine::Node* child : scene_->getChildren()) {
            if (dynamic_cast<const MultiLayer*>(child) != nullptr) return true;
        }
        return false;
    }
    long hostCount(const std::string& line) const { return std::count(host_.begin(), host_.end(), line); }
    // Builds the line the host log holds for one message: the method, then code, value and a
    // closing 0, so a value of 0 ends in "0 0".
    static std::string jni(int code, int value) {
        return "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V " + std::to_string(code) + " " +
               std::to_string(value) + " 0";
    }

    std::optional<hDataManager> store_;
    SudokuNetwork bridge_;
    PlayClock clock_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(VersusIntroTest, BothPlayersComeFromItsBridgeAndStoreAndSlideToTheMiddle) {
    // The four win and loss numbers all differ, so swapping the players or the two counts would
    // show in the labels.
    store_->m_iMultiWin = 3;
    store_->m_iMultiLose = 4;
    bridge_.m_strNation = "kr";
    bridge_.m_strEnemyNation = "us";
    bridge_.m_strEnemyName = "Rival";
    bridge_.m_iEnemyWin = 5;
    bridge_.m_iEnemyLose = 2;
    MultiLayer* intro = open();
    ASSERT_NE(intro, nullptr);
    // At 60 frames a second this is 0.75 s: past the slides, and still before the first tick.
    frames(45);  // both slides and their overshoot (0.6 s) are over

    const std::vector<const engine::Sprite*> panels = childSprites(intro, "multi/info.png");
    ASSERT_EQ(panels.size(), 2u);
    const engine::Sprite* mine = panels[0];
    const engine::Sprite* theirs = panels[1];
    EXPECT_EQ(labelsOf(mine), (std::vector<std::string>{"ME", "W3 L4"}));
    EXPECT_EQ(labelsOf(theirs), (std::vector<std::string>{"Rival", "W5 L2"}));
    EXPECT_NE(childSprite(mine, "nationflag/kr.png"), nullptr);
    EXPECT_NE(childSprite(theirs, "nationflag/us.png"), nullptr);

    // Each panel ends half its width and the overshoot off the middle, 30 below it.
    const float half = mine->getContentSize().width / 2.0f;
    // A picture that failed to load could have no width, and the position checks below would then
    // say little.
    ASSERT_GT(half, 0.0f);
    EXPECT_FLOAT_EQ(mine->getPositionX(), 240.0f - half - MultiLayer::kSlideOvershoot);
    EXPECT_FLOAT_EQ(theirs->getPositionX(), 240.0f + half + MultiLayer::kSlideOvershoot);
    EXPECT_FLOAT_EQ(mine->getPositionY(), 370.0f);
    EXPECT_FLOAT_EQ(theirs->getPositionY(), 370.0f);

    const engine::Sprite* vs = childSprite(intro, "multi/vs.png");
    ASSERT_NE(vs, nullptr);
    EXPECT_FLOAT_EQ(vs->getPositionX(), 240.0f);
    EXPECT_FLOAT_EQ(vs->getPositionY(), 350.0f);
    // Two panels slide in, but the sound may be played just once.
    EXPECT_EQ(std::count(audio_.begin(), audio_.end(), "effect sound/Multi_vs.ogg"), 1);
}

TEST_F(VersusIntroTest, EachTickHoldsItsClockAndAStageItsBridgeReceivedEndsTheIntro) {
    ASSERT_NE(open(), nullptr);
    // Started on purpose, so that finding it stopped below is the tick's doing.
    clock_.setRunning(true);
    // A tick comes about once in 60 frames; the two extra leave room for the frame on which it
    // lands.
    frames(62);  // the first tick
    EXPECT_FALSE(clock_.running());
    EXPECT_TRUE(introShown());

    SudokuNetwork* game = SudokuNetwork::ShardeInstance();
    // The game's shared bridge has no stage, so the intro can end only through the bridge it was
    // given.
    game->m_bStageReceived = false;
    bridge_.m_bStageReceived = true;
    frames(60);
    EXPECT_FALSE(introShown());
    // The intro takes the stage flag back and marks the match as started on the same bridge; the
    // shared one must stay unmarked.
    EXPECT_FALSE(bridge_.m_bStageReceived);
    EXPECT_TRUE(bridge_.m_bMatchStart);
    EXPECT_FALSE(game->m_bMatchStart);
}

TEST_F(VersusIntroTest, WithoutAStageItReportsReadyOnceAndGivesUpClearingItsBridgesMatch) {
    ASSERT_NE(open(), nullptr);
    // A queued message, a running match and a result are put in place so that the clearing at the
    // end has something to clear.
    bridge_.m_arrReceive.pushBack(MessageStack::createWithStack(201));
    bridge_.m_bMatchRunning = true;
    bridge_.m_iMultiResult = 2;
    SudokuNetwork* game = SudokuNetwork::ShardeInstance();
    // The same message goes to the shared bridge, where it must survive the intro giving up.
    game->m_arrReceive.pushBack(MessageStack::createWithStack(201));

    frames(60 * 15 + 2);  // fifteen ticks
    // Still one after fifteen ticks: readiness is reported once and not on each tick. No leave has
    // been sent yet.
    EXPECT_EQ(hostCount(jni(hostmsg::kMsgVersusIntroTick, 0)), 1);
    EXPECT_EQ(hostCount(jni(hostmsg::kMsgVersusLeave, hostmsg::kFromVersusIntro)), 0);
    // The sixteenth tick without a stage is the one that gives up. It sends the leave message and
    // clears the bridge, and adds no second ready report.
    frames(60);  // the sixteenth
    EXPECT_EQ(hostCount(jni(hostmsg::kMsgVersusIntroTick, 0)), 1);
    EXPECT_EQ(hostCount(jni(hostmsg::kMsgVersusLeave, hostmsg::kFromVersusIntro)), 1);
    EXPECT_TRUE(bridge_.m_arrReceive.empty());
    EXPECT_FALSE(bridge_.m_bMatchRunning);
    EXPECT_EQ(bridge_.m_iMultiResult, 0);
    EXPECT_EQ(game->m_arrReceive.size(), 1u);
    // The shared bridge outlives this test, so the message put there is removed before other tests
    // run.
    game->clearVersus();
}
