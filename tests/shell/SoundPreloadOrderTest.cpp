// The order of the sound service's preloads, seen through the audio engine's
// one report per sound it cannot find: with an open device and no sound
// files at all, each preload reports its path, in order. A process of its
// own, since the service is made once per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/hSound.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

TEST(SoundPreloadOrder, MusicFirstThenTheEffectsInTheirOrder) {
    // SDL's dummy driver stands in for the sound card this machine lacks.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto empty = std::filesystem::temp_directory_path() / ("sudoku_preload_order_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    engine::FileUtils::getInstance().setSearchPaths({empty.string()});
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio.openDevice());

    testing::internal::CaptureStderr();
    hSound::SharedInstance();
    const std::string reports = testing::internal::GetCapturedStderr();
    audio.closeDevice();
    std::filesystem::remove_all(empty);

    // The path is the last word of each report line.
    std::vector<std::string> paths;
    std::istringstream lines(reports);
    for (std::string line; std::getline(lines, line);) {
        paths.push_back(line.substr(line.find_last_of(' ') + 1));
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{"sound/title.ogg", "sound/stage_select.ogg", "sound/button_common.ogg",
                                        "sound/button_numpad.ogg", "sound/erase.ogg", "sound/hint.ogg",
                                        "sound/memo.ogg", "sound/cursor.ogg", "sound/d_check.ogg", "sound/error.ogg",
                                        "sound/clear.ogg", "sound/nosound2.ogg", "sound/Multi_connect.ogg",
                                        "sound/Multi_draw.ogg", "sound/Multi_lose.ogg", "sound/Multi_timer.ogg",
                                        "sound/Multi_vs.ogg", "sound/Multi_win_gethint.ogg"}))
        << reports;
}
