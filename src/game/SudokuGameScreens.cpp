// The screens the puzzle scene opens over itself: the pause popup, the
// out-of-hints popups, the result screen and the review notice.
#include <string>

#include "data/hDataManager.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "game/SudokuGame.h"

namespace {

// A named layer with its name as a label, standing in for a screen not built yet.
engine::Node* standIn(const std::string& name)
{
    engine::Layer* layer = engine::Layer::create();
    layer->setName(name);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Label* label = engine::Label::createWithSystemFont(name, "Arial", 24.0f);
    label->setPosition(win.width / 2.0f, win.height / 2.0f);
    layer->addChild(label);
    return layer;
}

}  // namespace

void SudokuGame::openPausePopup() { addChild(standIn("PausePopup"), DEPTH_TOP); }

void SudokuGame::openHintZeroPopup(bool seenBefore)
{
    addChild(standIn(seenBefore ? "OutOfHintsShop" : "OutOfHintsFirst"), DEPTH_TOP);
}

void SudokuGame::showResult(ResultView view, int stars)
{
    addChild(standIn(std::string(view == ResultView::Challenge ? "ResultChallenge " : "ResultNormal ") +
                     std::to_string(stars)),
             DEPTH_TOP);
}

void SudokuGame::openReviewNotice() { addChild(standIn("ReviewNotice"), DEPTH_TOP); }
