// The consent popup on the built-in pictures, through the engine's real touch
// and key dispatch over a layer standing for the option popup: keeping
// consent, the withdrawal notice, withdrawing (stored, then the app ends
// 0.3 s later) and the back key.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "consent/GDPRPopup.h"
#include "consent/GdprManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"

// Each test starts with consent given, both in the settings store and in the manager's m_bAgree,
// and with a fresh popup as the only child of a plain layer. Taps at two fixed points drive it:
// the left one is agree and the right one disagree, and once disagree has switched the popup to
// its notice, the same points are yes and no. Results are read from the layer's children, from the
// store after a reload, and from the director's ended state. A closed popup leaves popup_ pointing
// at a removed node, so a test must create and add another before using it again.
class GDPRPopupTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before the popup is created, because its pictures are looked up along these paths.
        engine::FileUtils::getInstance().setSearchPaths({CONSENT_CONTENT_DIR});
        auto& store = engine::SettingsStore::getInstance();
        store.setBoolForKey(GdprManager::kKeyAgree, true);
        store.setBoolForKey(GdprManager::kKeyCheckOn, false);
        // Written out now because stored() reloads the store, which would lose values not yet
        // saved.
        store.flush();
        // The manager is a singleton with its own copy of the answer, so it is set apart from the
        // store and does not carry over from an earlier test.
        GdprManager::getInstance()->m_bAgree = true;

        scene_ = engine::Scene::create();
        options_ = engine::Layer::create();
        scene_->addChild(options_);
        engine::Director::getInstance()->runWithScene(scene_);
        popup_ = GDPRPopup::create();
        ASSERT_NE(popup_, nullptr);
        options_->addChild(popup_, GDPRPopup::kPopupZ);
    }

    static void tap(float x, float y) {
        auto& input = *engine::Director::getInstance()->getEventDispatcher();
        input.dispatchTouchBegan(0, {x, y});
        input.dispatchTouchEnded(0, {x, y});
    }
    static void backKey() {
        auto& input = *engine::Director::getInstance()->getEventDispatcher();
        input.dispatchKey(engine::KeyCode::BACK, true);
        input.dispatchKey(engine::KeyCode::BACK, false);
    }
    // The popup is the layer's only child, so a layer without children means that it has closed.
    bool popupShown() const { return !options_->getChildren().empty(); }
    std::string stored(const char* key) const {
        auto& store = engine::SettingsStore::getInstance();
        // Reloading makes the check see what was really saved and not just what is held in memory.
        // An absent key also reads as "false" here.
        store.reload();
        return store.getBoolForKey(key, false) ? "true" : "false";
    }
    std::vector<std::string> imagesOnPopup() const {
        std::vector<std::string> images;
        for (engine::Node* child : popup_->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) images.push_back(sprite->getFileName());
            // Looks two levels deep, which takes in sprites placed directly on the popup and those
            // inside its buttons. An image nested deeper would not be found.
            for (engine::Node* inner : child->getChildren()) {
                if (auto* sprite = dynamic_cast<engine::Sprite*>(inner)) images.push_back(sprite->getFileName());
            }
        }
        return images;
    }

    // The agree and disagree buttons at (0.26 W, 0.34 H) and (0.74 W, 0.34 H).
    static constexpr float kLeftX = 124.8f, kRightX = 355.2f, kButtonY = 272.0f;

    engine::Scene* scene_ = nullptr;
    engine::Layer* options_ = nullptr;
    GDPRPopup* popup_ = nullptr;
};

TEST_F(GDPRPopupTest, AgreeKeepsConsentAndClosesWithNothingStored) {
    tap(kLeftX, kButtonY);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(stored(GdprManager::kKeyAgree), "true");
    EXPECT_EQ(stored(GdprManager::kKeyCheckOn), "false");
    EXPECT_TRUE(GdprManager::getInstance()->m_bAgree);
}

TEST_F(GDPRPopupTest, DisagreeShowsTheNoticeAndNoThenBackLeaveConsentAlone) {
    tap(kRightX, kButtonY);
    ASSERT_TRUE(popupShown());
    EXPECT_TRUE(popup_->m_bNotice);
    const auto images = imagesOnPopup();
    for (const char* image :
         {GDPRPopup::kNoticeTitleImage, GDPRPopup::kNoticeTextImage, GDPRPopup::kYesImage, GDPRPopup::kNoImage}) {
        EXPECT_NE(std::find(images.begin(), images.end(), image), images.end()) << image;
    }
    tap(kRightX, kButtonY);  // no
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(stored(GdprManager::kKeyAgree), "true");

    // The first popup has closed, so the back key needs a new one, again taken as far as its
    // notice.
    popup_ = GDPRPopup::create();
    options_->addChild(popup_, GDPRPopup::kPopupZ);
    tap(kRightX, kButtonY);
    backKey();
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(stored(GdprManager::kKeyAgree), "true");
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
}

TEST_F(GDPRPopupTest, YesInTheNoticeWithdrawsConsentAndEndsTheAppAfterThreeTenths) {
    tap(kRightX, kButtonY);
    // The same point was agree before the notice appeared; now it withdraws consent.
    tap(kLeftX, kButtonY);  // yes
    EXPECT_EQ(stored(GdprManager::kKeyAgree), "false");
    EXPECT_EQ(stored(GdprManager::kKeyCheckOn), "true");
    EXPECT_FALSE(GdprManager::getInstance()->m_bAgree);
    tap(kLeftX, kButtonY);  // a second yes schedules nothing more
    frames(17);             // 0.283 s
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
    // At 60 frames a second, 17 frames are 0.283 s and 19 are 0.317 s, so the two checks lie on
    // either side of the 0.3 s delay.
    frames(2);
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

TEST_F(GDPRPopupTest, ThePopupHoldsTouchesAndTheBackKeyFromTheLayerBeneath) {
    int beneath = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&beneath](engine::Touch*, engine::Event*) {
        ++beneath;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, options_);
    // A point near the corner, off both buttons, so only the popup's own hold can keep the touch
    // from the layer.
    tap(20, 780);
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(popupShown());
    backKey();
    EXPECT_FALSE(popupShown());
    // The same point now reaches the layer, which shows that the listener works and that the popup
    // had been holding the touch back.
    tap(20, 780);
    EXPECT_EQ(beneath, 1);
}
