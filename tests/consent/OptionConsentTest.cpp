// The option popup's consent button on the built-in pictures: shown only
// while consent is held, it opens the consent popup, through which the player
// withdraws consent (stored, then the app ends) or keeps it.
#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "consent/GDPRPopup.h"
#include "consent/GdprManager.h"
#include "engine/SettingsStore.h"
#include "screens/PopupLayer.h"

// Opens the real option popup on the fixture's screen and goes through its consent button to the
// consent popup, which is added as a child of the options. The manager's m_bAgree decides whether
// the button is there, so openOptions takes it as an argument. The choices are then tapped at the
// consent popup's fixed points, and the outcome is read from the store, the manager and the node
// tree.
class OptionConsentTest : public PopupFixture {
protected:
    PopupLayer* openOptions(bool agreed) {
        // Must come before optionPopup, so that the flag already holds when the buttons are made.
        GdprManager::getInstance()->m_bAgree = agreed;
        PopupLayer* popup = PopupLayer::create(services());
        screen()->addChild(popup, 10);
        popup->optionPopup();
        frames(1);
        return popup;
    }
    static std::string stored(const char* key) {
        auto& store = engine::SettingsStore::getInstance();
        store.reload();
        // Read as text, so that a key never written can be told from a stored "false".
        return store.getStringForKey(key, "<absent>");
    }
};

TEST_F(OptionConsentTest, TheConsentButtonShowsOnlyWhileConsentIsHeld) {
    EXPECT_FALSE(hasButton(*openOptions(false), PopupLayer::kConsentTag));
    EXPECT_TRUE(hasButton(*openOptions(true), PopupLayer::kConsentTag));
}

TEST_F(OptionConsentTest, WithdrawingFromTheOptionsIsStoredAndEndsTheApp) {
    PopupLayer* options = openOptions(true);
    tapButton(*options, PopupLayer::kConsentTag);
    GDPRPopup* consent = find<GDPRPopup>(options);
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->getParent(), options);
    EXPECT_EQ(consent->getLocalZOrder(), GDPRPopup::kPopupZ);

    tap({355.2f, 272.0f});  // disagree
    EXPECT_TRUE(consent->m_bNotice);
    tap({124.8f, 272.0f});  // yes
    EXPECT_EQ(stored(GdprManager::kKeyAgree), "false");
    EXPECT_EQ(stored(GdprManager::kKeyCheckOn), "true");
    EXPECT_FALSE(GdprManager::getInstance()->m_bAgree);
    // 20 frames at 60 a second are 0.333 s, just past the 0.3 s after which the app ends.
    frames(20);
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

TEST_F(OptionConsentTest, KeepingConsentClosesOnlyTheConsentPopup) {
    PopupLayer* options = openOptions(true);
    tapButton(*options, PopupLayer::kConsentTag);
    ASSERT_NE(find<GDPRPopup>(options), nullptr);
    tap({124.8f, 272.0f});  // agree: consent stays
    EXPECT_EQ(find<GDPRPopup>(options), nullptr);
    EXPECT_EQ(find<PopupLayer>(screen()), options);
    // Still absent, so keeping consent wrote nothing.
    EXPECT_EQ(stored(GdprManager::kKeyAgree), "<absent>");
    EXPECT_TRUE(GdprManager::getInstance()->m_bAgree);
}
