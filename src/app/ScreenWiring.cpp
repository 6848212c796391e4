#include "app/ScreenWiring.h"

#include <string>

#include "app/InitScene.h"
#include "bridge/SudokuNetwork.h"
#include "consent/AgreeScene.h"
#include "consent/GDPRPopup.h"
#include "consent/GDPRScene.h"
#include "data/HostMessage.h"
#include "data/ProgressRules.h"
#include "data/GameMode.h"
#include "game/SudokuGame.h"
#include "promo/MoreManager.h"
#include "promo/MoreScene.h"
#include "screens/MainMenu.h"
#include "screens/NoticePopup.h"
#include "screens/PopupLayer.h"
#include "screens/ResultLayer.h"
#include "screens/StageSelectLayer.h"
#include "shell/SceneFlow.h"

namespace {

// A new popup layer that shows one of its popups.
flow::PopupBuilder popupWith(void (PopupLayer::*build)()) {
    return [build](const flow::PopupArgs& args) -> engine::Node* {
        PopupLayer* popup = PopupLayer::create();
        if (popup == nullptr) return nullptr;
        popup->setPlace(args.place);
        (popup->*build)();
        return popup;
    };
}

// A new notice that shows one of its notices.
flow::PopupBuilder noticeWith(void (NoticePopup::*build)()) {
    return [build](const flow::PopupArgs& args) -> engine::Node* {
        NoticePopup* notice = NoticePopup::create();
        if (notice == nullptr) return nullptr;
        notice->setPlace(args.place);
        (notice->*build)();
        return notice;
    };
}

// The versus waiting notice: with its spinning wheel, or (value 1, from the
// slide menu) without pictures.
engine::Node* versusWaiting(const flow::PopupArgs& args) {
    NoticePopup* notice = NoticePopup::create();
    if (notice == nullptr) return nullptr;
    if (args.value == 1) {
        notice->waitForMatch();
    } else {
        notice->MultiPopup();
    }
    return notice;
}

flow::BuiltStage puzzleScene(int mode, int stage) {
    engine::Scene* scene = SudokuGame::scene(mode, stage);
    return {scene, SudokuGame::holdsPuzzle(scene)};
}

void moreGames() {
    if (MoreManager::getInstance()->isMoreViewOk()) {
        flow::goTo(flow::Screen::MoreGames, flow::Switch::Fade);
    } else {
        SudokuNetwork::moreGames(hostmsg::kMsgMoreGames, hostmsg::kFromMenu);
    }
}

}  // namespace

// One line a seam. A screen that comes replaces its stand-in line with its builder.
void wireScreens() {
    using flow::Popup;
    using flow::Screen;

    flow::setScene(Screen::Splash, &InitScene::scene);
    flow::setScene(Screen::MainMenu, &MainMenu::scene);
    flow::setStageSelect(&StageSelectLayer::scene);
    flow::setScene(Screen::Consent, &GDPRScene::createScene);
    flow::setScene(Screen::Agreement, &AgreeScene::createScene);
    flow::setScene(Screen::MoreGames, &MoreScene::scene);
    flow::setStage(&puzzleScene);

    flow::setPopup(Popup::Pause, popupWith(&PopupLayer::pausePopup));
    flow::setPopup(Popup::Option, popupWith(&PopupLayer::optionPopup));
    flow::setPopup(Popup::SlideMenu, popupWith(&PopupLayer::gMenuPopup));
    flow::setPopup(Popup::OutOfHintsFirst, popupWith(&PopupLayer::getItemFirstZero));
    flow::setPopup(Popup::OutOfHintsShop, popupWith(&PopupLayer::getItemZero));
    flow::setPopup(Popup::DailyGift, popupWith(&PopupLayer::getItemDay));
    flow::setPopup(Popup::VersusError, popupWith(&PopupLayer::MultiErrorPopup));
    flow::setPopup(Popup::Reward, [](const flow::PopupArgs& args) -> engine::Node* {
        NoticePopup* notice = NoticePopup::create();
        if (notice != nullptr) notice->rewardPopup(args.value);
        return notice;
    });
    flow::setPopup(Popup::NoticeResume, noticeWith(&NoticePopup::loadFilePopup));
    flow::setPopup(Popup::NoticeHardLock, noticeWith(&NoticePopup::hardLockPopup));
    flow::setPopup(Popup::NoticeMasterLock, noticeWith(&NoticePopup::masterLockPopup));
    flow::setPopup(Popup::NoticeLeave, noticeWith(&NoticePopup::menuIngamePopup));
    flow::setPopup(Popup::NoticeRestart, noticeWith(&NoticePopup::retryIngamePopup));
    flow::setPopup(Popup::NoticeExit, noticeWith(&NoticePopup::closeMainPopup));
    flow::setPopup(Popup::NoticeReview, noticeWith(&NoticePopup::writeReview));
    flow::setPopup(Popup::VersusWaiting, &versusWaiting);
    flow::setPopup(Popup::Invitation, &versusWaiting);
    flow::setPopup(Popup::Result, [](const flow::PopupArgs& args) -> engine::Node* {
        ResultLayer* result = ResultLayer::create();
        if (result == nullptr) return nullptr;
        result->setPlace(args.place);
        if (args.place.mode == LEVEL_CHALLENGE) {
            result->clearChallenge(args.value, progress::kChallengeClearStars);
        } else {
            result->clearNormal(args.value);
        }
        return result;
    });
    flow::setPopup(Popup::VersusResult, [](const flow::PopupArgs& args) -> engine::Node* {
        ResultLayer* result = ResultLayer::create();
        if (result == nullptr) return nullptr;
        result->setPlace(args.place);
        result->clearMulti(args.value);
        return result;
    });
    flow::setPopup(Popup::ConsentPopup, [](const flow::PopupArgs&) { return GDPRPopup::create(); });

    flow::setAction(flow::Action::MoreGames, &moreGames);
}
