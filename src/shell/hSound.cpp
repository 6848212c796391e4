/*
 * Preloads fixed lists of music and effects when the service is first made, then passes play
 * requests on to the audio engine. Both play methods ask the save store for the sound setting
 * first; stopping does not, so music can be ended with sound off.
 */
#include "shell/hSound.h"

#include "data/hDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/Singleton.h"

namespace {

constexpr const char* kMusic[] = {"sound/title.ogg", "sound/stage_select.ogg"};

constexpr const char* kEffects[] = {
    "sound/button_common.ogg", "sound/button_numpad.ogg", "sound/erase.ogg",         "sound/hint.ogg",
    "sound/memo.ogg",          "sound/cursor.ogg",        "sound/d_check.ogg",       "sound/error.ogg",
    "sound/clear.ogg",         "sound/nosound2.ogg",      "sound/Multi_connect.ogg", "sound/Multi_draw.ogg",
    "sound/Multi_lose.ogg",    "sound/Multi_timer.ogg",   "sound/Multi_vs.ogg",      "sound/Multi_win_gethint.ogg",
};

bool soundOn() { return hDataManager::SharedInstance()->Load_Sound(); }

}  // namespace

hSound* hSound::SharedInstance() {
    // The constructor and init() are private, so this lambda, written inside a member function,
    // makes the object for the singleton helper.
    return engine::Singleton<hSound>::get([] {
        auto* sound = new hSound();
        sound->init();
        return sound;
    });
}

void hSound::ResetForTests() { engine::Singleton<hSound>::reset(); }

hSound::~hSound() { engine::AudioEngine::getInstance().stopMusic(); }

bool hSound::init() {
    auto& audio = engine::AudioEngine::getInstance();
    for (const char* music : kMusic) audio.preloadMusic(music);
    for (const char* effect : kEffects) audio.preloadEffect(effect);
    m_bTitleBgm = false;
    return true;
}

void hSound::Sound_Etc(std::string path) {
    if (!soundOn()) return;
    engine::AudioEngine::getInstance().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void hSound::Sound_Bg(std::string path) {
    auto& audio = engine::AudioEngine::getInstance();
    // With sound off, music already playing is silenced by volume, not stopped.
    if (!soundOn()) {
        audio.setMusicVolume(0.0f);
        return;
    }
    audio.playMusic(path, true);
}

void hSound::Sound_StopBg() { engine::AudioEngine::getInstance().stopMusic(); }
