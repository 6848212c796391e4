// The puzzle scene's pencil memos and the looks of the nine digit keys.
#include <string>

#include "engine/Sprite.h"
#include "game/BoardRules.h"
#include "game/SudokuGame.h"

namespace {

// Draws pencil memos and picks each digit key's picture. A cell with memos holds one container in
// m_numSprite, and each memo digit is a child of it; createMemo makes the container on demand and
// eraseMemo removes it with its last child. In memo mode both also change the digit's key, while
// renewKey takes the look from the puzzle's key states.
std::string keyImage(NumKeyType type, int digit) {
    const std::string d = std::to_string(digit);
    switch (type) {
    case NUMKEY_FULL: return "ingame/button_full" + d + ".png";
    case NUMKEY_MEMO: return "ingame/button_memo_num" + d + ".png";
    case NUMKEY_PRESS: return "ingame/button_press_num" + d + ".png";
    case NUMKEY_NORMAL: break;
    }
    return "ingame/button_num" + d + ".png";
}

bool validDigit(int d) { return d >= 1 && d <= 9; }

}  // namespace

void SudokuGame::createMemo(SudokuData* cell, int d) {
    if (cell == nullptr || !validDigit(d)) return;
    engine::Node*& slot = m_numSprite[cell->y][cell->x];
    if (slot == nullptr) {
        engine::Sprite* container = m_pictures.make("ingame/cell_memo.png");
        container->setPosition(dataZoneCoord(cell->x, cell->y));
        addChild(container, DEPTH_DIGIT);
        slot = container;
    }
    engine::Sprite* digit = m_pictures.make(game::memoImage(d));
    const engine::Size size = slot->getContentSize();
    digit->setPosition(size.width / 2.0f, size.height / 2.0f);
    // The digit doubles as the child's tag, by which eraseMemo finds it: memo 7 has tag 7.
    slot->addChild(digit, 1, d);
    if (m_puzzle.player().memoMode) m_pictures.show(m_numKey[d - 1], keyImage(NUMKEY_PRESS, d));
}

void SudokuGame::eraseMemo(SudokuData* cell, int d) {
    if (cell == nullptr || !validDigit(d)) return;
    engine::Node*& slot = m_numSprite[cell->y][cell->x];
    if (slot != nullptr) {
        slot->removeChildByTag(d);
        if (slot->getChildrenCount() == 0) {
            slot->removeFromParent();
            // The slot is a reference, so this empties the array entry; otherwise the next
            // createMemo would add to a removed container.
            slot = nullptr;
        }
    }
    if (m_puzzle.player().memoMode) m_pictures.show(m_numKey[d - 1], keyImage(NUMKEY_MEMO, d));
}

void SudokuGame::dropMemos(const game::CellList& cells, int d) {
    for (const game::CellRef at : cells) eraseMemo(&m_puzzle.cells()[at.y][at.x], d);
}

void SudokuGame::renewKey(int k) {
    // Callers pass digit - 1, so a digit of 0 arrives as -1 and is ignored here.
    if (k < 0 || k >= 9 || m_numKey[k] == nullptr) return;
    m_pictures.show(m_numKey[k], keyImage(m_puzzle.player().keys[k], k + 1));
}

void SudokuGame::renewAllKey() {
    for (int k = 0; k < 9; ++k) renewKey(k);
}
