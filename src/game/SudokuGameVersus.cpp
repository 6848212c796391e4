// The puzzle scene in a versus match: the intro, the board that appears when
// the match starts, each entry judged at once, both players' counts and
// gauges, the other player's marker, the countdown and the match's outcomes.
// The rules themselves are the versus library's; this file draws them.
#include <string>

#include "bridge/SudokuNetwork.h"
#include "data/ScreenState.h"
#include "data/PlayClock.h"
#include "data/HostMessage.h"
#include "data/hDataManager.h"
#include "engine/Sprite.h"
#include "game/GameLevel.h"
#include "game/SudokuGame.h"
#include "shell/SceneFlow.h"
#include "shell/hSound.h"
#include "versus/MatchRules.h"
#include "versus/MatchStart.h"
#include "versus/MultiLayer.h"

namespace {

// Both count rows share one height and depth; a row is five pictures spaced 13 units apart.
constexpr float kCountRowY = 683.0f;
constexpr int kCountDepth = 11;
constexpr float kMyCountX[5] = {57.0f, 70.0f, 83.0f, 96.0f, 109.0f};
constexpr float kEnemyCountX[5] = {362.0f, 375.0f, 388.0f, 401.0f, 414.0f};
constexpr std::uint8_t kEnemyMarkOpacity = 100;
// Where the player's own mark waits until multiCorrectCheck moves it onto a judged cell.
const engine::Vec2 kMarkParked{-500.0f, -500.0f};

// The ten names are built once, on the first call, and the returned reference stays valid
// afterwards. A digit outside 0 to 9 is clamped, so 12 gives "multi/num_s09.png".
const std::string& countDigitImage(int digit) {
    static const auto images = [] {
        std::array<std::string, 10> names;
        for (int d = 0; d < 10; ++d) names[static_cast<std::size_t>(d)] = "multi/num_s0" + std::to_string(d) + ".png";
        return names;
    }();
    return images[static_cast<std::size_t>(std::clamp(digit, 0, 9))];
}

// The sprite is found by its tag. A missing child makes the cast yield null, so the call then does
// nothing.
void setDigit(engine::Node* parent, int tag, int digit) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(parent->getChildByTag(tag)))
        sprite->setTexture(countDigitImage(digit));
}

}  // namespace

void SudokuGame::openVersusIntro() {
    if (MultiLayer* intro = MultiLayer::create(services())) addChild(intro, DEPTH_TOP);
}

// A versus board stays locked until startVersusBoard has finished and set m_bMatchRunning; a game
// without versus is never locked here.
bool SudokuGame::versusBoardLocked() const {
    return m_rules.versus && !services().bridge.m_bMatchRunning;
}

// Builds the board for the stage already in m_iStage, then the displays, and marks the match as
// running only at the very end.
void SudokuGame::startVersusBoard() {
    SudokuNetwork* bridge = &services().bridge;
    services().clock.setRunning(true);
    if (!stageCreat()) {
        // The room named a stage this game does not have: the match cannot be
        // played, so it ends as a room that failed.
        services().clock.setRunning(false);
        SudokuNetwork::JniMessage(hostmsg::kMsgVersusLeave, hostmsg::kFromVersusIntro);
        SudokuNetwork::MultiDataInit();
        flow::goTo(flow::Screen::MainMenu, flow::Switch::Cut);
        return;
    }
    // This sets m_iMultiTotal, which every later count and gauge is measured against, so it has to
    // run before any entry is judged.
    multiGageScore();
    initFullNumCheck();
    SudokuZoneTouch();
    engine::Sprite* mark = engine::Sprite::create("multi/o.png");
    if (mark != nullptr) {
        mark->setPosition(kMarkParked);
        addChild(mark, DEPTH_MULTI_RESULT, TAG_MY_MARK);
    }
    // Set last: the failure path above returns before it, which is how versusFrameStep tells a
    // built board from a failed one.
    bridge->m_bMatchRunning = true;
}

// The match total is the number of blanks at the start. With 45 blanks each row shows 0, 0, the
// num_s10 picture, 4, 5.
void SudokuGame::multiGageScore() {
    blankNum();
    m_multi.m_iMultiTotal = m_iBlankCount;
    const versus::CountDigits total = versus::countDigits(m_multi.m_iMultiTotal);
    auto row = [this, total](const float(&x)[5], int tensTag, int onesTag) {
        const std::string pictures[5] = {countDigitImage(0), countDigitImage(0), "multi/num_s10.png",
                                         countDigitImage(total.tens), countDigitImage(total.ones)};
        // Only the two leading digits change during a match, so only they get a tag that setDigit
        // can find; the other three share -1.
        const int tags[5] = {tensTag, onesTag, -1, -1, -1};
        for (int i = 0; i < 5; ++i) {
            engine::Sprite* digit = engine::Sprite::create(pictures[i]);
            if (digit == nullptr) continue;
            digit->setPosition(x[i], kCountRowY);
            addChild(digit, kCountDepth, tags[i]);
        }
    };
    row(kMyCountX, TAG_MY_COUNT_TENS, TAG_MY_COUNT_ONES);
    row(kEnemyCountX, TAG_ENEMY_COUNT_TENS, TAG_ENEMY_COUNT_ONES);
}

// Shows the verdict on an entry. The single mark sprite is reused, so it leaves the previous cell
// when it moves to this one.
void SudokuGame::multiCorrectCheck(SudokuData* cell, bool right) {
    if (cell == nullptr) return;
    if (auto* mark = dynamic_cast<engine::Sprite*>(getChildByTag(TAG_MY_MARK))) {
        mark->setTexture(right ? "multi/o.png" : "multi/x.png");
        mark->setPosition(dataZoneCoord(cell->x, cell->y));
    }
    // Runs for wrong entries too, because the count is taken afresh from the puzzle rather than
    // raised by one here.
    multiRightCount();
    if (!right) {
        services().sound.Sound_Etc("sound/error.ogg");
        flow::openPopup(flow::Popup::VersusError, this, DEPTH_TOP, place());
    }
}

void SudokuGame::multiRightCount() {
    const int right = m_puzzle.rightCount();
    // Stored before the early return below, so versusClockTick has the current count even when
    // nothing is redrawn.
    m_multi.m_iMultiRight = right;
    // Digits, gauge and host message follow changes only: if the count goes from 7 to 7, nothing
    // is redrawn or sent.
    if (right == m_multi.m_iMultiRightShown) return;
    const versus::CountDigits digits = versus::countDigits(versus::shownCount(right, m_multi.m_iMultiTotal));
    setDigit(this, TAG_MY_COUNT_TENS, digits.tens);
    setDigit(this, TAG_MY_COUNT_ONES, digits.ones);
    if (engine::Node* fill = getChildByTag(TAG_MY_GAUGE))
        fill->setScaleX(versus::gaugeFill(right, m_multi.m_iMultiTotal));
    // The host gets the count as the puzzle gives it, not the value that shownCount prepared for
    // the digits.
    SudokuNetwork::JniMessage(hostmsg::kMsgVersusCorrectCount, right);
    m_multi.m_iMultiRightShown = right;
}

// Recording the result on the bridge comes first: the later checks read it there, and
// versusFrameStep ignores a start signal once it is no longer kUndecided. An open notice is
// removed before the result popup is added.
void SudokuGame::showVersusResult(int result) {
    services().bridge.m_iMultiResult = result;
    if (screenstate::noticeOpen) removeChildByTag(TAG_NOTICE);
    flow::openPopup(flow::Popup::VersusResult, this, DEPTH_TOP, place(), result);
    m_bResultShown = true;
}

// Returns false only on a frame that took a start signal without ending up with a running match,
// either because the result was already decided or because the board could not be built. A game
// without versus returns true before any of the match steps.
bool SudokuGame::versusFrameStep(float dt) {
    SudokuNetwork* bridge = &services().bridge;
    if (bridge->m_bMatchStart) {
        // Cleared before anything else, so one signal leads to at most one attempt to build the
        // board.
        bridge->m_bMatchStart = false;
        // A start that comes after the match was decided loads no board.
        if (bridge->m_iMultiResult != versus::kUndecided) return false;
        startVersusBoard();
        if (!bridge->m_bMatchRunning) return false;
    }
    if (!m_rules.versus) return true;

    // The other player's count, once the displays exist.
    if (m_multi.m_iEnemyRight != m_multi.m_iEnemyRightShown && getChildByTag(TAG_ENEMY_COUNT_TENS) != nullptr) {
        // While the displays are missing, m_iEnemyRightShown keeps its old value, so a count that
        // arrives early is still drawn on a later frame.
        const int shown = versus::shownCount(m_multi.m_iEnemyRight, m_multi.m_iMultiTotal);
        const versus::CountDigits digits = versus::countDigits(shown);
        setDigit(this, TAG_ENEMY_COUNT_TENS, digits.tens);
        setDigit(this, TAG_ENEMY_COUNT_ONES, digits.ones);
        if (engine::Node* fill = getChildByTag(TAG_ENEMY_GAUGE)) {
            fill->setScaleX(versus::gaugeFill(m_multi.m_iEnemyRight, m_multi.m_iMultiTotal));
        }
        m_multi.m_iEnemyRightShown = m_multi.m_iEnemyRight;
    }

    // The other player's marker (the record's cell was checked on arrival).
    if (m_multi.m_iEnemyCmd != versus::kNoMarkCommand) {
        // A reference, so the assignments below change the stored slot itself. The table is
        // indexed by row first, while dataZoneCoord takes the column first: row 2, column 7 is
        // m_enemyMarks[2][7] and dataZoneCoord(7, 2).
        engine::WeakRef<engine::Node>& markSprite = m_enemyMarks[m_multi.m_iEnemyRow][m_multi.m_iEnemyCol];
        // Removing from an unmarked cell or showing on a marked one does nothing, so a repeated
        // command never stacks a second sprite.
        if (m_multi.m_iEnemyCmd == versus::kMarkCommandRemove && markSprite != nullptr) {
            markSprite->removeFromParent();
            markSprite = nullptr;
        } else if (m_multi.m_iEnemyCmd == versus::kMarkCommandShow && markSprite == nullptr) {
            if (engine::Sprite* mark = engine::Sprite::create("multi/multi_o.png")) {
                mark->setPosition(dataZoneCoord(m_multi.m_iEnemyCol, m_multi.m_iEnemyRow));
                mark->setOpacity(kEnemyMarkOpacity);
                addChild(mark, DEPTH_MULTI_MARK);
                markSprite = mark;
            }
        }
        // The command is used up whether or not it changed a sprite. With kNoMarkCommand set, the
        // -1 row and column are not used as indices.
        m_multi.m_iEnemyCmd = versus::kNoMarkCommand;
        m_multi.m_iEnemyCol = -1;
        m_multi.m_iEnemyRow = -1;
    }

    // The leave check goes first. If it decides, showVersusResult writes the result to the bridge,
    // and the next check reads that new value instead of kUndecided.
    if (const versus::MultiResult left = versus::resolveLeave(m_multi, bridge->m_iMultiResult, bridge->m_bMatchRunning);
        left != versus::kUndecided) {
        showVersusResult(left);
    }
    if (const versus::MultiResult lost =
            versus::resolveDropOrFinish(m_multi, dt, bridge->m_iMultiResult, bridge->m_bMatchRunning);
        lost != versus::kUndecided) {
        showVersusResult(lost);
    }
    return true;
}

// The tick is judged from the remaining match state and both players' right counts. The result and
// the warning sound are independent, so one tick can bring both.
void SudokuGame::versusClockTick() {
    SudokuNetwork* bridge = &services().bridge;
    const versus::ClockTick tick =
        versus::tickMatchClock(m_iTime, bridge->m_iMultiResult, m_multi.m_iMultiRight, m_multi.m_iEnemyRight);
    if (tick.result != versus::kUndecided) showVersusResult(tick.result);
    if (tick.warn) services().sound.Sound_Etc("sound/Multi_timer.ogg");
}

// Looks at one record per call, the oldest. A record that is not consumed stays at the head, and
// those behind it wait until it is taken off, for instance by SendReceiveDataCheck.
void SudokuGame::ReceiveDataCheck() {
    SudokuNetwork* bridge = &services().bridge;
    const MessageStack* head = bridge->m_arrReceive.front();
    if (head == nullptr) return;
    const versus::RecordEffect effect =
        versus::consumeRecord({head->m_iType, head->m_iValue1, head->m_iValue2}, m_multi);
    if (effect.stage) {
        // The stage is kept here because SendReceiveDataCheck later starts the match scene with
        // it.
        m_iStage = *effect.stage;
        bridge->m_bStageReceived = true;
    }
    // The record is popped after its values have been used, since head points into the queue.
    if (effect.consumed) bridge->m_arrReceive.popFront();
}

// Acts only when the oldest received and the oldest sent record have the same type, meaning both
// sides have reached the same step.
void SudokuGame::SendReceiveDataCheck() {
    SudokuNetwork* bridge = &services().bridge;
    const MessageStack* received = bridge->m_arrReceive.front();
    const MessageStack* sent = bridge->m_arrSent.front();
    if (received == nullptr || sent == nullptr || received->m_iType != sent->m_iType) return;
    if (received->m_iType == versus::record::kAcknowledge) {
        // Both queues drop their acknowledge record together, so the next pair can be compared on
        // a later call.
        SudokuNetwork::JniMessage(hostmsg::kMsgVersusBothWaiting, 0);
        bridge->m_arrReceive.popFront();
        bridge->m_arrSent.popFront();
    } else if (received->m_iType == versus::record::kMatchStart) {
        // Key input is turned off before the change to the match scene begins.
        setKeyboardEnabled(false);
        versus::startMatchScene(services(), m_iStage);
    }
}
