// The sound service's initialisation with an open device and the game's real
// sound files: every sound is loaded once, before anything plays. This runs
// in a process of its own, since the service is made once per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/hSound.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

TEST(SoundPreload, FirstUsePreloadsEverySoundIntoTheDevice) {
    // No sound card here: SDL's dummy driver gives a real mixer device that
    // decodes without output.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils::getInstance().setSearchPaths({APP_CONTENT_DIR});
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio.openDevice());
    std::vector<std::string> played;
    audio.setObserver([&played](const std::string& line) { played.push_back(line); });

    const hSound* sound = hSound::SharedInstance();

    for (const char* path :
         {"sound/title.ogg", "sound/stage_select.ogg", "sound/button_common.ogg", "sound/button_numpad.ogg",
          "sound/erase.ogg", "sound/hint.ogg", "sound/memo.ogg", "sound/cursor.ogg", "sound/d_check.ogg",
          "sound/error.ogg", "sound/clear.ogg", "sound/nosound2.ogg", "sound/Multi_connect.ogg", "sound/Multi_draw.ogg",
          "sound/Multi_lose.ogg", "sound/Multi_timer.ogg", "sound/Multi_vs.ogg", "sound/Multi_win_gethint.ogg"}) {
        EXPECT_TRUE(audio.isPreloaded(path)) << path;
    }
    EXPECT_TRUE(played.empty());  // preloading plays nothing
    EXPECT_FALSE(sound->m_bTitleBgm);

    audio.setObserver(nullptr);
    audio.closeDevice();
}
