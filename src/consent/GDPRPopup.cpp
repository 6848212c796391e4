/*
 * Runs a two-step dialog in which the same two buttons change meaning once m_bNotice is set.
 * init() stops at a failed base init, then routes presses into callback_btn(). Disagreeing swaps
 * the images through showNotice(); agreeing to that notice withdraws consent and schedules the end
 * of the app.
 */
#include "consent/GDPRPopup.h"

#include "consent/ConsentPanel.h"
#include "consent/GdprManager.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

bool GDPRPopup::init() {
    if (!SBPopup::init()) return false;
    setName("GDPRPopup");
    const consent::PanelParts parts = consent::addConsentPanel(*this, kBackdropOpacity);
    m_sprTitle = parts.title;
    m_sprContent = parts.text;
    Button* detail = Button::create(consent::kDetailImage, [this](Button* b) { callback_btn(b, BTN_DETAIL); });
    consent::placeButton(*this, detail, 0.81f, 0.46f);
    addButton(detail);
    m_btnAgree = Button::create(kAgreeImage, [this](Button* b) { callback_btn(b, BTN_AGREE); });
    consent::placeButton(*this, m_btnAgree, 0.26f, 0.34f);
    addButton(m_btnAgree);
    m_btnDisagree = Button::create(kDisagreeImage, [this](Button* b) { callback_btn(b, BTN_DISAGREE); });
    consent::placeButton(*this, m_btnDisagree, 0.74f, 0.34f);
    addButton(m_btnDisagree);
    return true;
}

void GDPRPopup::callback_btn(Button* /*button*/, TAG_BTN tag) {
    switch (tag) {
    case BTN_DETAIL: GdprManager::getInstance()->goDetailView(); break;
    case BTN_AGREE:
        // Before the notice, agreeing just closes the popup and leaves the stored consent
        // untouched.
        if (!m_bNotice) {
            close();
            break;
        }
        GdprManager::getInstance()->setDisAgree();
        // The popup stays up during the delay, so the button can be pressed again; the key check
        // keeps a second press from scheduling another quit.
        if (!isScheduled("quitApp")) scheduleOnce([this](float dt) { quitApp(dt); }, kQuitDelay, "quitApp");
        break;
    case BTN_DISAGREE:
        if (m_bNotice) {
            close();
        } else {
            showNotice();
        }
        break;
    case BTN_BACK: close(); break;
    }
}

void GDPRPopup::showNotice() {
    if (m_sprTitle != nullptr) m_sprTitle->setTexture(kNoticeTitleImage);
    if (m_sprContent != nullptr) m_sprContent->setTexture(kNoticeTextImage);
    if (m_btnAgree != nullptr) m_btnAgree->setSprite(kYesImage, "");
    if (m_btnDisagree != nullptr) m_btnDisagree->setSprite(kNoImage, "");
    m_bNotice = true;
}

void GDPRPopup::close() { removeFromParent(); }

void GDPRPopup::quitApp(float /*dt*/) { engine::Director::getInstance()->end(); }
