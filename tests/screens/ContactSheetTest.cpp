// A contact sheet of every screen and popup, drawn as the game draws them on
// the built-in content: each one is built in a fresh store as a player meets
// it, drawn through the software renderer at 480 x 800, kept as its own
// picture under screenshots/screens/ in the build tree and laid out at half
// size, with its name under it, on one sheet: screenshots/contact_sheet.png.
// A screen or popup added to the game gets one entry in kSheet.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "shell/Services.h"
#include "data/hDataManager.h"
#include "engine/DrawList.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/platform/sdl/OffscreenCanvas.h"
#include "screens/MainMenu.h"
#include "screens/ResultLayer.h"
#include "screens/StageSelectLayer.h"
#include "shell/SceneFlow.h"

namespace {

namespace fs = std::filesystem;

// Each shot is halved in both directions, so a tile is 240 x 400; with the 28 pixel caption below
// it a grid cell is 428 high, and five columns make the sheet 1200 wide.
constexpr int kShotWidth = 480;
constexpr int kShotHeight = 800;
constexpr int kTileWidth = kShotWidth / 2;
constexpr int kTileHeight = kShotHeight / 2;
constexpr int kCaptionHeight = 28;
constexpr int kColumns = 5;

class ContactSheet : public ScreenFixture {
protected:
    // The running scene drawn at full size.
    static void drawInto(engine::render::OffscreenCanvas& canvas) {
        // No frame is run here, so the picture holds the scene exactly as the entry's function
        // left it; popup motion has to be settled beforehand.
        engine::DrawList list;
        director()->drawScene(list);
        canvas.drawFrame(list, engine::Size(kShotWidth, kShotHeight));
    }

    // A caption: the entry's name in white on the sheet's dark ground, drawn by the game's own labels.
    static void drawCaption(engine::render::OffscreenCanvas& canvas, const std::string& name) {
        // The caption takes over as the running scene, so the entry's own screen must be drawn
        // before this is called.
        engine::Scene* scene = engine::Scene::create();
        engine::Label* label = engine::Label::createWithSystemFont(name, "Arial", 30.0f);
        // The canvas is 480 x 56, twice the size of the caption strip, so this point is its
        // centre. Halved later like the shot, the 30 point text comes out at 15.
        label->setPosition(kShotWidth / 2.0f, kCaptionHeight);
        scene->addChild(label);
        director()->replaceScene(scene);
        frames(1);
        engine::DrawList list;
        director()->drawScene(list);
        // The ground has the same colour the sheet is filled with, so a caption strip shows no
        // edge against it.
        canvas.drawFrame(list, engine::Size(kShotWidth, 2.0f * kCaptionHeight), engine::Color3B(40, 40, 48));
    }
};

// One entry: a name and what brings the screen about, from a fresh store and
// the running scene it finds.
struct Entry {
    std::string name;
    std::function<void(ContactSheet&)> show;
};

// Works both on a freshly reset director and over a scene that already runs, which an entry
// building two menus in a row needs. The two frames let the new scene come up before callers ask
// for its layer.
void runScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene() == nullptr)
        director->runWithScene(scene);
    else
        director->replaceScene(scene);
    for (int i = 0; i < 2; ++i) director->mainLoop(1.0f / 60.0f);
}

// Takes the first child of the running scene as the screen itself. The result is null without a
// scene or without children; resultOver uses it unchecked, so it needs a scene that has its layer.
engine::Node* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene == nullptr || scene->getChildren().empty() ? nullptr : scene->getChildren().front();
}

// Time moves in fixed steps of a sixtieth of a second: 40 frames are about 0.67 seconds of game
// time, however long the drawing takes.
void settle(int frameCount) {
    for (int i = 0; i < frameCount; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// The menu has to be running first, because the popup is attached to whatever layer runningLayer
// finds at that moment.
void mainMenuWith(flow::Popup popup) {
    runScene(MainMenu::scene(gameServices()));
    flow::openPopup(popup, runningLayer(), MainMenu::kPopupDepth);
    settle(40);
}

// The puzzle is stage 1 of mode 10, and the popup is told the same place. The value matters to
// entries that pass one, such as the reward notice with 3.
void puzzleWith(flow::Popup popup, int value = 0) {
    runScene(SudokuGame::scene(gameServices(), 10, 1));
    flow::openPopup(popup, runningLayer(), SudokuGame::DEPTH_TOP, {10, 1}, value);
    settle(20);
}

// The exit question in the language of that index, over the main menu.
void exitQuestionIn(int language) {
    // Loaded before the menu and the question are built. The test loads index 0 again ahead of
    // each entry, so the choice does not carry over.
    hDataManager::SharedInstance()->Load_NoticeLanguage(language);
    mainMenuWith(flow::Popup::NoticeExit);
}

// The place is set first, then the view fills the result in, and only then does it join the
// puzzle's layer, so it enters the scene complete.
void resultOver(int level, int stage, const std::function<void(ResultLayer*)>& view) {
    runScene(SudokuGame::scene(gameServices(), level, stage));
    ResultLayer* result = ResultLayer::create(gameServices());
    result->setPlace({level, stage});
    view(result);
    runningLayer()->addChild(result, ResultLayer::kDepth);
    settle(10);
}

// The order here is the order on the sheet, left to right and then down. Names must still differ
// after fileNameOf, or a later picture overwrites an earlier one.
const std::vector<Entry> kSheet = {
    {"main menu, first visit",
     [](ContactSheet&) {
         // Undoes today's stamp set by the test loop, so the menu grants the daily hint and opens
         // its gift popup.
         hDataManager::SharedInstance()->SaveHintDayTime(0);
         runScene(MainMenu::scene(gameServices()));
     }},
    {"main menu, Korean, opened",
     [](ContactSheet&) {
         SudokuNetwork::ShardeInstance()->m_iLanguage = 1;
         hDataManager* store = hDataManager::SharedInstance();
         store->Save_UnlockHard(true);
         store->Save_UnlockMaster(true);
         runScene(MainMenu::scene(gameServices()));
         runScene(MainMenu::scene(gameServices()));  // the second menu shows the social link
     }},
    {"option popup", [](ContactSheet&) { mainMenuWith(flow::Popup::Option); }},
    {"slide menu", [](ContactSheet&) { mainMenuWith(flow::Popup::SlideMenu); }},
    {"exit question", [](ContactSheet&) { mainMenuWith(flow::Popup::NoticeExit); }},
    {"Hard lock", [](ContactSheet&) { mainMenuWith(flow::Popup::NoticeHardLock); }},
    {"Master lock", [](ContactSheet&) { mainMenuWith(flow::Popup::NoticeMasterLock); }},
    {"resume question",
     [](ContactSheet&) {
         // The stage comes first and the mode second, the reverse of SudokuGame::scene: this is
         // stage 12 of mode 13.
         hDataManager::SharedInstance()->saveCurrentStage(12, 13);
         mainMenuWith(flow::Popup::NoticeResume);
     }},
    {"stage select, Easy",
     [](ContactSheet&) {
         hDataManager* store = hDataManager::SharedInstance();
         // Positions 3, 4, 6 and 7 are left out, so saved and unsaved stages appear side by side.
         for (const int position : {0, 1, 2, 5, 8}) store->Save_Select_Stage(10, position);
         store->SaveAddStarCount(5);
         runScene(StageSelectLayer::scene(gameServices(), 10));
     }},
    {"stage select, Master's end",
     [](ContactSheet&) {
         hDataManager* store = hDataManager::SharedInstance();
         // The count is added to the stored total, it does not replace it.
         store->SaveAddStarCount(1234567);
         store->Save_MaterIndex(494);
         runScene(StageSelectLayer::scene(gameServices(), 13));
         auto* select = dynamic_cast<StageSelectLayer*>(runningLayer());
         if (select != nullptr) {
             for (int i = 0; i < 12; ++i) select->onMouseScroll(1.0f, {240.0f, 300.0f});
         }
         settle(30);
     }},
    {"puzzle, Easy 1",
     [](ContactSheet&) {
         runScene(SudokuGame::scene(gameServices(), 10, 1));
     }},
    {"pause popup", [](ContactSheet&) { puzzleWith(flow::Popup::Pause); }},
    {"leave question", [](ContactSheet&) { puzzleWith(flow::Popup::NoticeLeave); }},
    {"restart question", [](ContactSheet&) { puzzleWith(flow::Popup::NoticeRestart); }},
    {"first out of hints", [](ContactSheet&) { puzzleWith(flow::Popup::OutOfHintsFirst); }},
    {"hint shop", [](ContactSheet&) { puzzleWith(flow::Popup::OutOfHintsShop); }},
    {"reward notice", [](ContactSheet&) { puzzleWith(flow::Popup::Reward, 3); }},
    {"result, first clear", [](ContactSheet&) { resultOver(10, 1, [](ResultLayer* r) { r->clearNormal(1); }); }},
    {"result, Hard opened",
     [](ContactSheet&) {
         // Ten stars is the total at which Hard opens; with nine the main menu still shows the
         // lock notice.
         hDataManager::SharedInstance()->SaveAddStarCount(10);
         resultOver(11, 3, [](ResultLayer* r) { r->clearNormal(5); });
     }},
    {"result, stage 2000 again",
     [](ContactSheet&) { resultOver(12, 2000, [](ResultLayer* r) { r->clearNormal(0); }); }},
    {"result, Challenge",
     [](ContactSheet&) {
         hDataManager* store = hDataManager::SharedInstance();
         store->timeComparisonSave(400);
         store->timeComparisonSave(3725);
         store->SaveAddStarCount(30);
         resultOver(14, 1, [](ResultLayer* r) { r->clearChallenge(59, 30); });
     }},
    {"review request",
     [](ContactSheet&) {
         resultOver(10, 1, [](ResultLayer* r) { r->clearNormal(1); });
         // The result was added below the puzzle's layer, so runningLayer still returns the puzzle
         // and the request opens beside the result, not inside it.
         flow::openPopup(flow::Popup::NoticeReview, runningLayer(), SudokuGame::DEPTH_TOP);
         settle(5);
     }},
    {"daily gift", [](ContactSheet&) { mainMenuWith(flow::Popup::DailyGift); }},
    {"versus error", [](ContactSheet&) { puzzleWith(flow::Popup::VersusError); }},
    {"exit question, Korean", [](ContactSheet&) { exitQuestionIn(1); }},
    {"exit question, Japanese", [](ContactSheet&) { exitQuestionIn(2); }},
    {"exit question, Chinese", [](ContactSheet&) { exitQuestionIn(9); }},
    {"exit question, Russian", [](ContactSheet&) { exitQuestionIn(5); }},
    {"exit question, Thai", [](ContactSheet&) { exitQuestionIn(11); }},
    {"exit question, Hindi", [](ContactSheet&) { exitQuestionIn(14); }},
};

// Letters and digits are kept in lower case, and each run of other characters becomes one
// underscore, with none at either end: "stage select, Master's end" gives
// "stage_select_master_s_end".
std::string fileNameOf(const std::string& name) {
    std::string file;
    for (const char c : name) {
        // The cast matters because isalnum is undefined for a negative char, which a byte outside
        // ASCII can be.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!file.empty() && file.back() != '_') {
            file += '_';
        }
    }
    while (!file.empty() && file.back() == '_') file.pop_back();
    return file;
}

}  // namespace

TEST_F(ContactSheet, EveryScreenAndPopupOnOneSheet) {
    const fs::path shots = fs::path(SCREENS_SHEET_DIR);
    fs::create_directories(shots / "screens");
    // Rounds up so that a partly filled last row gets its space: 30 entries give (30 + 4) / 5 = 6
    // rows, 31 would give 7.
    const int rows = (static_cast<int>(kSheet.size()) + kColumns - 1) / kColumns;
    engine::render::OffscreenCanvas sheet(kColumns * kTileWidth, rows * (kTileHeight + kCaptionHeight));
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    SDL_FillRect(sheet.surface(), nullptr, SDL_MapRGB(sheet.surface()->format, 40, 40, 48));
    // These two canvases are reused by every entry, so each picture must be saved and copied to
    // the sheet before the next round.
    engine::render::OffscreenCanvas shot(kShotWidth, kShotHeight);
    engine::render::OffscreenCanvas caption(kShotWidth, 2 * kCaptionHeight);
    ASSERT_TRUE(shot.ok() && caption.ok());

    std::ofstream index(shots / "contact_sheet.txt");
    for (std::size_t i = 0; i < kSheet.size(); ++i) {
        const Entry& entry = kSheet[i];
        SCOPED_TRACE(entry.name);
        // Each entry from a fresh store and a fresh scene.
        director()->reset();
        flow::ResetForTests();
        // The saved files go before the data manager is reset, so that whatever it loads next
        // finds an empty folder.
        for (const auto& file : fs::directory_iterator(dataDir())) fs::remove_all(file.path());
        hDataManager::ResetForTests();
        wireScreens(gameServices());  // on the fresh store
        // Marks the daily hint as already given; otherwise the gift popup would open over every
        // main menu on the sheet.
        hDataManager::SharedInstance()->SaveHintDayTime(hint::dateStamp(engine::Clock::localDate()));
        // The language index is set apart from the notice texts, so both are put back; the Korean
        // menu entry changes this one.
        SudokuNetwork::ShardeInstance()->m_iLanguage = 0;
        hDataManager::SharedInstance()->Load_NoticeLanguage(0);
        engine::View* view = engine::View::create("sheet");
        director()->setOpenGLView(view);
        // The design size equals the shot's size, so one design unit is one pixel.
        view->setDesignResolutionSize(480.0f, 800.0f, engine::ResolutionPolicy::EXACT_FIT);

        entry.show(*this);
        ASSERT_NE(director()->getRunningScene(), nullptr);
        drawInto(shot);
        std::string error;
        const std::string file = fileNameOf(entry.name);
        EXPECT_TRUE(shot.savePng((shots / "screens" / (file + ".png")).string(), error)) << error;
        drawCaption(caption, entry.name);

        // Entry 7 lands in column 2 of row 1: its tile starts at x 480, y 428, and its caption at
        // y 828.
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        SDL_Rect tile{column * kTileWidth, row * (kTileHeight + kCaptionHeight), kTileWidth, kTileHeight};
        // SDL may write the clipped rectangle back into tile. The tile lies wholly inside the
        // sheet, so it stays unchanged and the caption can be placed from it.
        ASSERT_EQ(SDL_BlitScaled(shot.surface(), nullptr, sheet.surface(), &tile), 0) << SDL_GetError();
        SDL_Rect under{tile.x, tile.y + kTileHeight, kTileWidth, kCaptionHeight};
        ASSERT_EQ(SDL_BlitScaled(caption.surface(), nullptr, sheet.surface(), &under), 0) << SDL_GetError();
        index << file << ".png\t" << entry.name << "\n";
        // A screen drawn: more than the plain ground.
        EXPECT_NE(shot.pixel(240, 400).r + shot.pixel(240, 400).g + shot.pixel(240, 400).b, 0);
    }
    std::string error;
    // Reached only when no assertion in the loop failed; an entry that stops the test leaves the
    // sheet unwritten, though the single pictures before it are kept.
    ASSERT_TRUE(sheet.savePng((shots / "contact_sheet.png").string(), error)) << error;
}
