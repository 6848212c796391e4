/*
 * Drives the process-wide audio engine through SDL's dummy output and checks two things apart: the
 * text line an observer gets for a request, and the playback state the engine reports. The fixture
 * generates short Ogg files, points the file search at them and collects the observed lines. Since
 * the engine outlives each test, TearDown() has to undo the observer, device, volume and search
 * path. Tests start with the device closed, so those that need loaded sounds open it first.
 */
#include "engine/AudioEngine.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "support/OggTone.h"
#include "support/TempDir.h"

namespace {

using engine::AudioEngine;
using engine::FileUtils;
using testsupport::TempDir;

// Sounds generated once per process as real Ogg Vorbis files.
class AudioEngineTest : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, the parameterised ones included, so the
    // sounds are shared by the tests of a suite and not encoded again for each of them.
    static void SetUpTestSuite() {
        // No sound card here: SDL's dummy driver gives a real mixer device that
        // decodes and mixes without output.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        assets_ = std::make_unique<TempDir>();
        // Begins with the four bytes that mark an Ogg page, so a check of the signature alone
        // would accept it; the failure has to come from the decoding.
        assets_->write("sound/broken.ogg", "OggS but not really a vorbis stream at all");
        // The file name is appended directly, so path() has to end with a separator.
        ASSERT_TRUE(testsupport::writeSineOgg(assets_->path() + "sound/title.ogg", 1.0, 440.0));
        ASSERT_TRUE(testsupport::writeSineOgg(assets_->path() + "sound/button_common.ogg", 0.1, 880.0));
    }
    static void TearDownTestSuite() { assets_.reset(); }

    void SetUp() override {
        FileUtils::getInstance().setSearchPaths({assets_->path()});
        // The callback captures this fixture object, which is gone after the test while the engine
        // lives on.
        audio().setObserver([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // Detached first, so that the volume reset below is not recorded and no later request can
        // reach a destroyed fixture.
        audio().setObserver(nullptr);
        // Also drops the loaded sounds and stops the music, so the next test starts without a
        // device.
        audio().closeDevice();
        audio().setMusicVolume(1.0f);
        FileUtils::getInstance().setSearchPaths({});
    }

    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    // The observed lines in the order they arrived.
    std::vector<std::string> lines;
    static std::unique_ptr<TempDir> assets_;
};

std::unique_ptr<TempDir> AudioEngineTest::assets_;

// A named request and the exact lines it must produce. PrintTo() makes the test framework show the
// name instead of the raw bytes of the struct.
struct LineCase {
    const char* name;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(AudioEngine&)> request;
    std::vector<std::string> expected;
};

class AudioLineTest : public AudioEngineTest, public ::testing::WithParamInterface<LineCase> {};

// The closed state is tried first because the fixture starts that way; the second pass opens the
// device. What is observed must not depend on whether sound can be played.
TEST_P(AudioLineTest, EveryRequestIsObservedWithOrWithoutDevice) {
    for (const bool withDevice : {false, true}) {
        SCOPED_TRACE(withDevice ? "with device" : "without device");
        if (withDevice) {
            ASSERT_TRUE(audio().openDevice());
        }
        // Removes the lines of the previous pass, so that each pass is compared on its own.
        lines.clear();
        GetParam().request(audio());
        EXPECT_EQ(lines, GetParam().expected);
    }
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits or underscores. The stop case shows that a request is reported even
// when no music is playing.
INSTANTIATE_TEST_SUITE_P(
    Lines, AudioLineTest,
    ::testing::Values(
        LineCase{"effect",
                 [](AudioEngine& a) { a.playEffect("sound/button_common.ogg"); },
                 {"effect sound/button_common.ogg"}},
        LineCase{"loopedMusic",
                 [](AudioEngine& a) { a.playMusic("sound/title.ogg", true); },
                 {"music sound/title.ogg loop"}},
        LineCase{"musicOnce", [](AudioEngine& a) { a.playMusic("sound/title.ogg", false); }, {"music sound/title.ogg"}},
        LineCase{"stop", [](AudioEngine& a) { a.stopMusic(); }, {"music-stop"}},
        LineCase{"volumes",
                 [](AudioEngine& a) {
                     // The volume is limited to 0 to 1 before it is reported, then printed with
                     // one decimal: 1.7 gives 1.0, -0.2 gives 0.0 and 0.34 gives 0.3.
                     a.setMusicVolume(0.0f);
                     a.setMusicVolume(1.0f);
                     a.setMusicVolume(0.5f);
                     a.setMusicVolume(0.34f);
                     a.setMusicVolume(1.7f);
                     a.setMusicVolume(-0.2f);
                 },
                 {"music-volume 0.0", "music-volume 1.0", "music-volume 0.5", "music-volume 0.3", "music-volume 1.0",
                  "music-volume 0.0"}},
        LineCase{"pauseResumeAll",
                 [](AudioEngine& a) {
                     a.pauseAll();
                     a.resumeAll();
                 },
                 {"pause-all", "resume-all"}},
        LineCase{"musicPauseResume",
                 [](AudioEngine& a) {
                     a.pauseMusic();
                     a.resumeMusic();
                 },
                 {"music-pause", "music-resume"}},
        LineCase{"effectsPauseResume",
                 [](AudioEngine& a) {
                     a.pauseAllEffects();
                     a.resumeAllEffects();
                     // Stopping the effects adds no line of its own, so only two are expected for
                     // the three calls.
                     a.stopAllEffects();
                 },
                 {"effects-pause", "effects-resume"}},
        LineCase{"preloadsAreQuiet",
                 [](AudioEngine& a) {
                     a.preloadMusic("sound/title.ogg");
                     a.preloadEffect("sound/button_common.ogg");
                 },
                 {}},
        LineCase{"missingFile", [](AudioEngine& a) { a.playEffect("sound/none.ogg"); }, {"effect sound/none.ogg"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioEngineTest, PreloadDecodesRealOggFiles) {
    // Needed before preloading, since nothing is loaded while the device is closed.
    ASSERT_TRUE(audio().openDevice());
    audio().preloadMusic("sound/title.ogg");
    audio().preloadEffect("sound/button_common.ogg");
    EXPECT_TRUE(audio().isPreloaded("sound/title.ogg"));
    EXPECT_TRUE(audio().isPreloaded("sound/button_common.ogg"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(AudioEngineTest, PlaysEffectsAndMusicOnTheDevice) {
    ASSERT_TRUE(audio().openDevice());
    const unsigned first = audio().playEffect("sound/button_common.ogg");
    const unsigned second = audio().playEffect("sound/button_common.ogg", false, 1.0f, -0.5f, 0.3f);
    // 0 is the id of an effect that did not start. Playing the same file twice must give two ids,
    // so that the sounds can be told apart.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);

    audio().playMusic("sound/title.ogg", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_TRUE(audio().isMusicPaused());
    audio().resumeMusic();
    EXPECT_FALSE(audio().isMusicPaused());
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().isPreloaded("sound/title.ogg"));  // stopping keeps the data
}

TEST_F(AudioEngineTest, PauseAllPausesTheMusicToo) {
    ASSERT_TRUE(audio().openDevice());
    audio().playMusic("sound/title.ogg", true);
    audio().pauseAll();
    EXPECT_TRUE(audio().isMusicPaused());
    // Resuming continues the music that was playing; no new playMusic() call is needed.
    audio().resumeAll();
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_TRUE(audio().isMusicPlaying());
}

// A path that cannot be played, with a name for the test output.
struct BadSoundCase {
    const char* name;
    friend void PrintTo(const BadSoundCase& c, std::ostream* os) { *os << c.name; }
    const char* path;
};

class AudioBadFileTest : public AudioEngineTest, public ::testing::WithParamInterface<BadSoundCase> {};

// Each bad path fails quietly: no preload, effect id 0 and no music. The two play requests are
// still observed, while the preloads add no line. For the empty path the music line therefore has
// two spaces between its words.
TEST_P(AudioBadFileTest, PlaysNothingAndDoesNotCrash) {
    ASSERT_TRUE(audio().openDevice());
    const std::string path = GetParam().path;
    ::testing::internal::CaptureStderr();
    audio().preloadEffect(path);
    audio().preloadMusic(path);
    EXPECT_EQ(audio().playEffect(path), 0u);
    audio().playMusic(path, true);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio().isPreloaded(path));
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(lines, (std::vector<std::string>{"effect " + path, "music " + path + " loop"}));
}

// The folder case is a path that does exist under the search path but is not a file, which a mere
// test for existence would let through.
INSTANTIATE_TEST_SUITE_P(Files, AudioBadFileTest,
                         ::testing::Values(BadSoundCase{"missing", "sound/none.ogg"},
                                           BadSoundCase{"notVorbis", "sound/broken.ogg"},
                                           BadSoundCase{"folder", "sound"}, BadSoundCase{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioEngineTest, WithoutDeviceRequestsCountButNothingPlays) {
    ASSERT_FALSE(audio().isDeviceOpen());
    audio().preloadEffect("sound/button_common.ogg");
    EXPECT_FALSE(audio().isPreloaded("sound/button_common.ogg"));
    EXPECT_EQ(audio().playEffect("sound/button_common.ogg"), 0u);

    audio().playMusic("sound/title.ogg", true);
    // Without a device the engine still tracks whether music was requested, so code that asks this
    // gets the same answer on a silent machine. A file that fails to load on an open device counts
    // as not playing instead.
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(AudioEngineTest, VolumeIsClampedAndKeptAcrossDeviceChanges) {
    audio().setMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 1.0f);
    // Set while the device is closed; opening it must not put the volume back to full.
    audio().setMusicVolume(0.25f);
    ASSERT_TRUE(audio().openDevice());
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0.25f);
}

TEST_F(AudioEngineTest, ClosingTheDeviceFreesLoadedSounds) {
    ASSERT_TRUE(audio().openDevice());
    audio().preloadEffect("sound/button_common.ogg");
    audio().playMusic("sound/title.ogg", true);
    audio().closeDevice();
    EXPECT_FALSE(audio().isDeviceOpen());
    EXPECT_FALSE(audio().isPreloaded("sound/button_common.ogg"));
    // Closing ends the music as well: reopening alone does not bring it back, so a caller has to
    // request it again.
    EXPECT_FALSE(audio().isMusicPlaying());

    // Reopening loads again on demand.
    ASSERT_TRUE(audio().openDevice());
    EXPECT_NE(audio().playEffect("sound/button_common.ogg"), 0u);
}

TEST_F(AudioEngineTest, NoDeviceWhenTheDriverIsMissing) {
    // A driver name SDL does not have stands in for a machine without a sound card.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // SDL looks at the variable when audio is initialised, so the open must happen while the wrong
    // name is set. The result is kept so that the dummy driver is restored before anything is
    // checked, as the variable is shared by the whole process.
    const bool opened = audio().openDevice();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(audio().isDeviceOpen());
    audio().playMusic("sound/title.ogg", false);
    EXPECT_EQ(lines, std::vector<std::string>{"music sound/title.ogg"});
}

}  // namespace
