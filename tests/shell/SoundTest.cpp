// The sound service obeys the saved sound setting at every call; the lines
// are those the audio engine reports to its observer.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "shell/hSound.h"

// The sound setting lives in the data manager, which the fixture resets around each test. The
// sound service and audio engine stay the same objects, so a test must set the sound itself before
// it calls them.
class SoundTest : public EngineFixture {
protected:
    static void setSound(bool on) { hDataManager::SharedInstance()->Save_Sound(on); }
    static hSound& sound() { return *hSound::SharedInstance(); }
};

TEST_F(SoundTest, SoundOnPlaysEffectsAndLoopingMusic) {
    setSound(true);
    sound().Sound_Etc("sound/memo.ogg");
    sound().Sound_Bg("sound/title.ogg");
    EXPECT_EQ(audio_, (std::vector<std::string>{"effect sound/memo.ogg", "music sound/title.ogg loop"}));
}

TEST_F(SoundTest, SoundOffPlaysNothingAndSilencesTheMusic) {
    setSound(false);
    sound().Sound_Etc("sound/memo.ogg");
    sound().Sound_Bg("sound/title.ogg");
    EXPECT_EQ(audio_, (std::vector<std::string>{"music-volume 0.0"}));
    EXPECT_FALSE(engine::AudioEngine::getInstance().isMusicPlaying());
    // The fixture puts the volume at 1.0 before each test, so the zero read here can only come
    // from the calls above.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getMusicVolume(), 0.0f);
}

TEST_F(SoundTest, StopBgStopsTheMusicWhateverTheSetting) {
    for (bool on : {true, false}) {
        // Without this, the second pass would also hold the first pass's stop line and the
        // comparison would fail.
        audio_.clear();
        setSound(on);
        sound().Sound_StopBg();
        EXPECT_EQ(audio_, (std::vector<std::string>{"music-stop"})) << on;
    }
}

TEST_F(SoundTest, TheSettingIsReadAtEveryCall) {
    setSound(false);
    sound().Sound_Etc("sound/hint.ogg");
    setSound(true);
    sound().Sound_Etc("sound/hint.ogg");
    setSound(false);
    sound().Sound_Etc("sound/hint.ogg");
    // Three calls leave one line, from the middle call; a setting remembered from the first call
    // would leave none.
    EXPECT_EQ(audio_, (std::vector<std::string>{"effect sound/hint.ogg"}));
}

TEST_F(SoundTest, TurningSoundBackOnDoesNotRestartMusic) {
    setSound(false);
    sound().Sound_Bg("sound/title.ogg");
    setSound(true);
    EXPECT_FALSE(engine::AudioEngine::getInstance().isMusicPlaying());
    EXPECT_FALSE(sound().m_bTitleBgm);
}
