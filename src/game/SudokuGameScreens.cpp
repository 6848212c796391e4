// The screens the puzzle scene opens over itself, all through the scene flow:
// the pause popup, the out-of-hints popups, the result screen and the review
// notice; and what a stage that cannot be loaded shows instead of the puzzle.
#include <string_view>

#include "data/GameMode.h"
#include "engine/KeyCode.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"

namespace {

constexpr const char* kRefusedText = "This stage could not be loaded.";
constexpr const char* kRefusedHelp = "Tap or press back to return to the menu.";

// What a stage that cannot be loaded shows: a short notice on the dark
// screen; a tap or the back key leads to the main menu.
class RefusedStage : public engine::Layer {
public:
    static RefusedStage* create() { return engine::createAutoreleasedWith<RefusedStage>(&RefusedStage::initNotice); }
    const char* kindName() const override { return "RefusedStage"; }
    bool initNotice() {
        if (!Layer::init()) return false;
        const engine::Size size = getContentSize();  // the screen
        addLine(kRefusedText, 24.0f, {size.width / 2.0f, size.height / 2.0f + 20.0f});
        addLine(kRefusedHelp, 18.0f, {size.width / 2.0f, size.height / 2.0f - 20.0f});
        return true;
    }
    void onEnter() override {
        engine::Layer::onEnter();
        setKeyboardEnabled(true);
        setTouchEnabled(true);
    }
    void onExit() override {
        setTouchEnabled(false);
        setKeyboardEnabled(false);
        engine::Layer::onExit();
    }
    void onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) override {
        if (key == engine::KeyCode::BACK || key == engine::KeyCode::ESCAPE) leave();
    }
    bool onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return true; }
    void onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) override { leave(); }

private:
    void addLine(const char* text, float fontSize, engine::Vec2 at) {
        engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", fontSize);
        label->setPosition(at);
        addChild(label);
    }
    void leave() {
        if (m_bLeaving) return;
        m_bLeaving = true;
        flow::goTo(flow::Screen::MainMenu);
    }

    bool m_bLeaving = false;
};

}  // namespace

engine::Node* SudokuGame::refusedStageLayer() { return RefusedStage::create(); }

// The popups close themselves; the scene finds them by their tag when it must.

void SudokuGame::openPausePopup() { flow::openPopup(flow::Popup::Pause, this, DEPTH_TOP, place()); }

void SudokuGame::openHintZeroPopup(bool seenBefore) {
    flow::openPopup(seenBefore ? flow::Popup::OutOfHintsShop : flow::Popup::OutOfHintsFirst, this, DEPTH_TOP, place());
}

void SudokuGame::showResult(ResultView view, int stars) {
    // The Challenge view shows the clear time (its stars are always 30).
    flow::openPopup(flow::Popup::Result, this, DEPTH_TOP, place(), view == ResultView::Challenge ? m_iTime : stars);
}

bool SudokuGame::resultOnTop() const {
    if (flow::findPopup(flow::Popup::Result, this) != nullptr) return true;
    // Also a result screen added without the flow's tag, known by its kind.
    const std::string_view result = flow::nameOf(flow::Popup::Result);
    for (engine::Node* child : getChildren()) {
        if (child->kindName() == result || child->getName() == result) return true;
    }
    return false;
}

void SudokuGame::openReviewNotice() { flow::openPopup(flow::Popup::NoticeReview, this, DEPTH_TOP, place()); }
