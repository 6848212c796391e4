// The exit notice's more button with the real manager: once the catalogue
// served on 127.0.0.1 is ready it opens the more-games screen (its icons
// from the cache folder, its taps reaching the host); before that it asks the
// host for its own page.
#include <gtest/gtest.h>

#include "CatalogueServer.h"
#include "Settle.h"
#include "PopupFixture.h"
#include "engine/HttpClient.h"
#include "promo/MoreManager.h"
#include "promo/MoreScene.h"
#include "screens/NoticePopup.h"

class MoreButtonTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        MoreManager::ResetForTests();
    }
    void TearDown() override {
        settle();
        MoreManager::ResetForTests();
        PopupFixture::TearDown();
    }
    static int settle() { return promo_test::settleDownloadsAndChecks(); }
    void loadCatalogue(int apps, const std::string& firstId = "") {
        std::vector<promo_test::App> list;
        for (int i = 0; i < apps; ++i) list.push_back({"com.maker.app" + std::to_string(i)});
        if (!firstId.empty()) list[0] = {firstId, "all", "empty", "hostile"};
        server_.setCatalogue(promo_test::CatalogueServer::catalogueFor(server_, list, 0));
        MoreManager::getInstance()->connect_cdn(OS_AOS, IMGTYPE_PNG, SCREEN_COL, "com.velmora.sudokuGame", "us",
                                                server_.catalogueUrl().c_str(), false);
        settle();
        // The splash has asked its one question by chance (rate 0: no).
        EXPECT_FALSE(MoreManager::getInstance()->isMoreViewOk());
    }
    void tapMoreOnTheExitNotice() {
        NoticePopup* notice = NoticePopup::create(services());
        screen()->addChild(notice, 10);
        notice->closeMainPopup();
        frames(1);
        host_.clear();
        tapButton(*notice, 103);
        frames(40);
    }
    static std::string runningScreen() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene != nullptr && !scene->getChildren().empty() ? scene->getChildren().front()->getName() : "";
    }

    promo_test::CatalogueServer server_;
};

TEST_F(MoreButtonTest, WhenReadyTheMoreButtonOpensTheScreen) {
    loadCatalogue(12);
    ASSERT_TRUE(MoreManager::getInstance()->m_bReady);
    tapMoreOnTheExitNotice();
    ASSERT_EQ(runningScreen(), "MoreScene");
    EXPECT_EQ(count(message(126, 0)), 1);
    EXPECT_EQ(count(message(124, 0)), 1);

    // The icon in the lowest row's first place: its app goes to the host as a text value.
    auto* more = static_cast<MoreScene*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
    const std::string shownFirst = more->m_arrIcon[0].m_strAppId;
    tap({92.56f, 221.2f});
    EXPECT_EQ(
        count("com/velmora/sudokuGame/sudokuNetwork doJniMessage (ILjava/lang/String;)V 99 \"" + shownFirst + "\""), 1);
    // The more button asks for the host's page; the start button leads to the menu with a click.
    tap({40.0f, 40.0f});
    EXPECT_EQ(count(message(104, 0)), 1);
    tap({360.0f, 50.0f});
    frames(40);
    EXPECT_EQ(countAudio("effect sound/button_common.ogg"), 3);  // notice, more, start
    EXPECT_NE(runningScreen(), "MoreScene");
}

TEST_F(MoreButtonTest, BeforeTheCatalogueIsReadyTheHostsPageOpens) {
    loadCatalogue(11);
    EXPECT_FALSE(MoreManager::getInstance()->m_bReady);
    tapMoreOnTheExitNotice();
    EXPECT_NE(runningScreen(), "MoreScene");
    EXPECT_EQ(count("com/velmora/sudokuGame/sudokuNetwork doMoreGamesUrl (IILjava/lang/String;)V 104 30 \"\""), 1)
        << ::testing::PrintToString(host_);
}

TEST_F(MoreButtonTest, AnIdentifierFromTheCatalogueReachesTheHostAsOneTextValue) {
    const std::string hostile = "com.x\"; rm -rf ~; echo \"$(id)";
    loadCatalogue(12, hostile);
    ASSERT_TRUE(MoreManager::getInstance()->m_bReady);
    tapMoreOnTheExitNotice();
    ASSERT_EQ(runningScreen(), "MoreScene");
    auto* more = static_cast<MoreScene*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
    int at = -1;
    for (int i = 0; i < static_cast<int>(MoreManager::kIconCount); ++i) {
        if (more->m_arrIcon[i].m_strAppId == hostile) at = i;
    }
    ASSERT_GE(at, 0);
    // Its cell in the 4 x 3 grid: the icon's centre is 90 above the frame's bottom, 70 right of its left.
    const MoreLayout& layout = moreLayout(SCREEN_COL);
    const float x = layout.left * 480.0f + static_cast<float>(at % 3) * layout.columnStep * 480.0f + 70.0f;
    const float y = layout.bottom * 800.0f + static_cast<float>(at / 3) * layout.rowStep * 800.0f + 90.0f;
    host_.clear();
    tap({x, y});
    EXPECT_EQ(host_, (std::vector<std::string>{"com/velmora/sudokuGame/sudokuNetwork doJniMessage "
                                               "(ILjava/lang/String;)V 99 \"com.x\\\"; rm -rf ~; echo "
                                               "\\\"$(id)\""}));
}
