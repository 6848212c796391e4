// Test-only native methods of com.velmora.bridgetest.Probe. Linked against the
// game's shared library, so it sees the very bridge and save store the JVM's
// calls into the game reach.
#include <jni.h>

#include <sstream>
#include <string>

#include "bridge/SudokuNetwork.h"
#include "data/ScreenState.h"
#include "consent/GdprManager.h"
#include "data/hDataManager.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Jni.h"
#include "engine/Scene.h"
#include "promo/MoreManager.h"

namespace {

std::string recordsOf(const MessageQueue& queue) {
    std::string out;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const MessageStack* record = queue.at(i);
        if (!out.empty()) out += ',';
        out += std::to_string(record->m_iType) + ":" + std::to_string(record->m_iValue1) + ":" +
               std::to_string(record->m_iValue2);
    }
    return out;
}

std::string bridgeState() {
    const SudokuNetwork& n = *SudokuNetwork::ShardeInstance();
    hDataManager& store = *hDataManager::SharedInstance();
    std::ostringstream out;
    out << "login=" << n.m_bLogin << "\nstageReceived=" << n.m_bStageReceived << "\nmatchStart=" << n.m_bMatchStart
        << "\npause=" << n.m_bPauseRequest << "\nenemyInRoom=" << n.m_bEnemyInRoom
        << "\nmatchRunning=" << n.m_bMatchRunning << "\ninvite=" << n.m_bInviteAccepted
        << "\nmultiResult=" << n.m_iMultiResult << "\nlanguage=" << n.m_iLanguage << "\nnation=" << n.m_strNation
        << "\nenemyNation=" << n.m_strEnemyNation << "\nenemyName=" << n.m_strEnemyName
        << "\nversionCode=" << n.m_strVersionCode << "\nversionName=" << n.m_strVersionName
        << "\nenemyWin=" << n.m_iEnemyWin << "\nenemyLose=" << n.m_iEnemyLose
        << "\nreceive=" << recordsOf(n.m_arrReceive) << "\nsent=" << recordsOf(n.m_arrSent)
        << "\nprice0=" << SudokuNetwork::getInappPrice(0) << "\nprice1=" << SudokuNetwork::getInappPrice(1)
        << "\nhint=" << store.Load_InfoData().hint << "\nreward=" << store.getReward() << "\n";
    return out.str();
}

}  // namespace

extern "C" {

// Keeps the JVM from finding (and running again) the game library's load hook
// through this library's dependencies.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

JNIEXPORT jstring JNICALL Java_com_velmora_bridgetest_Probe_state(JNIEnv* env, jclass) {
    return engine::jni::toJString(env, bridgeState());
}

JNIEXPORT void JNICALL Java_com_velmora_bridgetest_Probe_sendEveryMessage(JNIEnv*, jclass) {
    SudokuNetwork::JniMessage(hostmsg::kMsgPuzzleCreated, 25);
    SudokuNetwork::JniMessage(hostmsg::kMsgMultiScore, 3, 4);
    SudokuNetwork::JniMessage(hostmsg::kMsgRewardIdentifier, "3f2a9c1b7d40");
    SudokuNetwork::JniMessage(hostmsg::kMsgPromoAppTapped,
                              std::string("com.velmora.\xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x98\x80"));
    SudokuNetwork::moreGames(hostmsg::kMsgReview, -1);
    SudokuNetwork::moreGames(hostmsg::kMsgMoreGames, 30);
    SudokuNetwork::analyticFile("stage 7");
    SudokuNetwork::toastNotice(2, "\xEC\xA0\x80\xEC\x9E\xA5\xEB\x90\xA8");
    SudokuNetwork::plusBtn_visible(false, false);
    SudokuNetwork::checkGoogleLogin(true, false);  // sends nothing
}

JNIEXPORT void JNICALL Java_com_velmora_bridgetest_Probe_setPopupOpen(JNIEnv*, jclass, jboolean open) {
    screenstate::popupOpen = open != JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_velmora_bridgetest_Probe_multiDataInit(JNIEnv*, jclass) {
    SudokuNetwork::MultiDataInit();
}

// Creates the consent manager (which asks the host for the device country)
// and opens the details page; answers "eu=0|1 url=ADDRESS".
JNIEXPORT jstring JNICALL Java_com_velmora_bridgetest_Probe_consentRoundTrip(JNIEnv* env, jclass) {
    GdprManager* consent = GdprManager::getInstance();
    consent->goDetailView();
    return engine::jni::toJString(env, "eu=" + std::to_string(consent->m_bEu) + " url=" + GdprManager::detailUrl());
}

JNIEXPORT jstring JNICALL Java_com_velmora_bridgetest_Probe_moreState(JNIEnv* env, jclass) {
    const MoreManager& more = *MoreManager::getInstance();
    std::string installed;
    for (const std::string& id : more.m_vecInstalled) installed += (installed.empty() ? "" : ",") + id;
    return engine::jni::toJString(env, "os=" + std::to_string(more.m_eOs) + " ext=" + more.m_strImgExt +
                                           " screen=" + std::to_string(more.m_eScreen) +
                                           " noAuto=" + std::to_string(more.m_bNoAuto) + " app=" + more.m_strAppId +
                                           " country=" + more.m_strCountry + " installed=" + installed);
}

// Launches the application that the game library's load hook created, as the
// phone's engine does once its surface is ready; answers whether the audio
// device is open afterwards and the name of the first scene's layer.
JNIEXPORT jstring JNICALL Java_com_velmora_bridgetest_Probe_launch(JNIEnv* env, jclass) {
    engine::Application* app = engine::Application::getInstance();
    if (app == nullptr) return engine::jni::toJString(env, "no application");
    app->initGLContextAttrs();
    const bool launched = app->applicationDidFinishLaunching();
    std::string scene = "none";
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        running != nullptr && !running->getChildren().empty()) {
        scene = running->getChildren().front()->getName();
    }
    return engine::jni::toJString(
        env, std::string(launched ? "" : "failed ") +
                 "audio=" + std::to_string(engine::AudioEngine::getInstance().isDeviceOpen()) + " scene=" + scene);
}

}  // extern "C"
