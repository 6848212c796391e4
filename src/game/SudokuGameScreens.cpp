// The screens the puzzle scene opens over itself, all through the scene flow:
// the pause popup, the out-of-hints popups, the result screen and the review
// notice; and what a stage that cannot be loaded shows instead of the puzzle.
#include <string_view>

#include "data/GameMode.h"
#include "engine/KeyCode.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"

namespace {

// What a stage that cannot be loaded shows: nothing, but the back key leads out.
class RefusedStage : public engine::Layer {
public:
    static RefusedStage* create() { return engine::createAutoreleased<RefusedStage>(); }
    const char* kindName() const override { return "RefusedStage"; }
    void onEnter() override {
        engine::Layer::onEnter();
        setKeyboardEnabled(true);
    }
    void onExit() override {
        setKeyboardEnabled(false);
        engine::Layer::onExit();
    }
    void onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) override {
        if ((key != engine::KeyCode::BACK && key != engine::KeyCode::ESCAPE) || m_bLeaving) return;
        m_bLeaving = true;
        flow::goTo(flow::Screen::MainMenu);
    }

private:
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
