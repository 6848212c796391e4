/*
 * Registers builders for the game's scenes, popups and one action with the scene flow, so that a
 * screen is made only when the flow calls its builder. Builders that need the services carry their
 * own copy of them, and the services made here all run on one shared play clock. A popup that
 * depends on the stage it covers is told its place first and filled with content afterwards. If a
 * popup layer cannot be created, its builder hands nullptr back to the flow.
 */
#include "app/ScreenWiring.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "app/InitScene.h"
#include "bridge/SudokuNetwork.h"
#include "consent/AgreeScene.h"
#include "consent/GDPRPopup.h"
#include "consent/GDPRScene.h"
#include "data/HostMessage.h"
#include "data/ProgressRules.h"
#include "data/GameMode.h"
#include "data/PlayClock.h"
#include "shell/Services.h"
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

// Wires each seam to a new layer (a popup layer or a notice) with the services,
// given the stage it is over, that shows one of its popups.
template <class Layer>
void wireEach(const shell::Services& services, std::initializer_list<std::pair<flow::Popup, void (Layer::*)()>> seams) {
    // Each pair names a popup and the member function that fills its layer, so another popup of
    // the same kind needs only one more row.
    for (const auto& [popup, build] : seams) {
        // The copy of build is needed because the pair belongs to a temporary list that is gone by
        // the time the flow runs this lambda.
        flow::setPopup(popup, [services, build = build](const flow::PopupArgs& args) -> engine::Node* {
            Layer* layer = Layer::create(services);
            if (layer == nullptr) return nullptr;
            // The place goes in before the build call so that the build method can already use it.
            layer->setPlace(args.place);
            (layer->*build)();
            return layer;
        });
    }
}

// The versus waiting notice: with its spinning wheel, or (value 1, from the
// slide menu) without pictures.
engine::Node* versusWaiting(const shell::Services& services, const flow::PopupArgs& args) {
    // No place is passed on here, unlike in wireEach; args.value alone decides what the notice
    // shows.
    NoticePopup* notice = NoticePopup::create(services);
    if (notice == nullptr) return nullptr;
    if (args.value == 1) {
        notice->waitForMatch();
    } else {
        notice->MultiPopup();
    }
    return notice;
}

// Returns the scene together with whether it really holds a puzzle, so the flow can tell the two
// outcomes apart without looking into the scene.
flow::BuiltStage puzzleScene(const shell::Services& services, int mode, int stage) {
    engine::Scene* scene = SudokuGame::scene(services, mode, stage);
    return {scene, SudokuGame::holdsPuzzle(scene)};
}

// Fades to the game's own scene when the manager says its view can be shown. Otherwise the request
// goes to the host app as a message, and the current scene stays as it is.
void moreGames() {
    if (MoreManager::getInstance()->isMoreViewOk()) {
        flow::goTo(flow::Screen::MoreGames, flow::Switch::Fade);
    } else {
        SudokuNetwork::moreGames(hostmsg::kMsgMoreGames, hostmsg::kFromMenu);
    }
}

}  // namespace

// One line a seam. A screen that comes replaces its stand-in line with its builder.
PlayClock& gameClock() {
    // Created on the first call and kept until the program ends, so every caller gets the same
    // clock and a reference to it stays valid while the game runs.
    static PlayClock clock;
    return clock;
}

// Each call makes a new services value, but all of them are built on the same clock.
shell::Services gameServices() { return shell::servicesWith(gameClock()); }

// The lambdas outlive this call, so they capture services by value; a captured reference could be
// left dangling.
void wireScreens(const shell::Services& services) {
    using flow::Popup;
    using flow::Screen;

    flow::setScene(Screen::Splash, [services] { return InitScene::scene(services); });
    flow::setScene(Screen::MainMenu, [services] { return MainMenu::scene(services); });
    flow::setStageSelect([services](int mode) { return StageSelectLayer::scene(services, mode); });
    // This scene takes no services, so its factory is registered directly without a lambda.
    flow::setScene(Screen::Consent, &GDPRScene::createScene);
    flow::setScene(Screen::Agreement, [services] { return AgreeScene::createScene(services); });
    flow::setScene(Screen::MoreGames, [services] { return MoreScene::scene(services); });
    flow::setStage([services](int mode, int stage) { return puzzleScene(services, mode, stage); });

    wireEach<PopupLayer>(services, {
                                    {Popup::Pause, &PopupLayer::pausePopup},
                                    {Popup::Option, &PopupLayer::optionPopup},
                                    {Popup::SlideMenu, &PopupLayer::gMenuPopup},
                                    {Popup::OutOfHintsFirst, &PopupLayer::getItemFirstZero},
                                    {Popup::OutOfHintsShop, &PopupLayer::getItemZero},
                                    {Popup::DailyGift, &PopupLayer::getItemDay},
                                    {Popup::VersusError, &PopupLayer::MultiErrorPopup},
                                });
    // Reward has its own builder because rewardPopup takes a value, while the methods wireEach can
    // call take no arguments.
    flow::setPopup(Popup::Reward, [services](const flow::PopupArgs& args) -> engine::Node* {
        NoticePopup* notice = NoticePopup::create(services);
        if (notice != nullptr) notice->rewardPopup(args.value);
        return notice;
    });
    wireEach<NoticePopup>(services, {
                                     {Popup::NoticeResume, &NoticePopup::loadFilePopup},
                                     {Popup::NoticeHardLock, &NoticePopup::hardLockPopup},
                                     {Popup::NoticeMasterLock, &NoticePopup::masterLockPopup},
                                     {Popup::NoticeLeave, &NoticePopup::menuIngamePopup},
                                     {Popup::NoticeRestart, &NoticePopup::retryIngamePopup},
                                     {Popup::NoticeExit, &NoticePopup::closeMainPopup},
                                     {Popup::NoticeReview, &NoticePopup::writeReview},
                                 });
    // Both popups share this builder, so an invitation shows the same waiting notice and follows
    // the same rule for value 1.
    const auto waiting = [services](const flow::PopupArgs& args) { return versusWaiting(services, args); };
    flow::setPopup(Popup::VersusWaiting, waiting);
    flow::setPopup(Popup::Invitation, waiting);
    flow::setPopup(Popup::Result, [services](const flow::PopupArgs& args) -> engine::Node* {
        ResultLayer* result = ResultLayer::create(services);
        if (result == nullptr) return nullptr;
        result->setPlace(args.place);
        // Challenge mode passes a fixed star constant beside args.value; in the other modes
        // clearNormal gets args.value alone.
        if (args.place.mode == LEVEL_CHALLENGE) {
            result->clearChallenge(args.value, progress::kChallengeClearStars);
        } else {
            result->clearNormal(args.value);
        }
        return result;
    });
    // The versus result uses the same layer class as the normal result, but is filled by
    // clearMulti whatever the mode of the place.
    flow::setPopup(Popup::VersusResult, [services](const flow::PopupArgs& args) -> engine::Node* {
        ResultLayer* result = ResultLayer::create(services);
        if (result == nullptr) return nullptr;
        result->setPlace(args.place);
        result->clearMulti(args.value);
        return result;
    });
    flow::setPopup(Popup::ConsentPopup, [](const flow::PopupArgs&) { return GDPRPopup::create(); });

    flow::setAction(flow::Action::MoreGames, &moreGames);
}
