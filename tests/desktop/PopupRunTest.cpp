// The real `sudoku` binary on the built-in content, from a fresh data folder:
// the popups and notices the main menu opens, seen in scene dumps, host and
// audio logs, record files and screenshots (kept in the build tree).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunnerHarness.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

// Drives the real binary with a text script of taps, keys, waits and dump commands, then checks
// what the run left on disk: scene dumps, host and audio logs and save records. PopupRun builds
// the command line and starts from the main menu, InGamePopupRun starts directly in a puzzle, and
// PopupLanguageRun repeats one menu check per language. A test composes its script first, runs it
// to the end, checks the exit code and only then reads the files. Runs within one test share a
// data folder, so a second run carries on from the records of the first.
const fs::path kShots = POPUP_SHOT_DIR;
// 2026-06-15 12:00 UTC: a fixed day for the daily gift.
constexpr const char* kNow = "1781524800";

// Builds a whole host-log line for a message whose third argument is 0: jni(40, 0) ends in "40 0
// 0". It must match the log's format to the character, because countLines compares complete lines.
std::string jni(int code, int value) {
    return "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V " + std::to_string(code) + " " +
           std::to_string(value) + " 0";
}

// Counts exact matches, not substrings, so a line with anything added before or after is not
// counted.
int countLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class PopupRun : public testing::Test {
protected:
    // Runs the script after the splash has given way to the main menu.
    RunResult run(const std::string& script, const std::string& extra = "") {
        // The screenshot folder lies outside the scratch directory, so it is made here; the call
        // does nothing when it already exists.
        fs::create_directories(kShots);
        // The fixed --now makes the date in the gift record predictable. The extra options come
        // last, after the paths shared by the readers below.
        return runHeadless(root_, "wait 3\n" + script,
                           "--data " + (root_ / "data").string() + " --now " + kNow + " --host-log " +
                               (root_ / "host.txt").string() + " --audio-log " + (root_ / "audio.txt").string() + " " +
                               extra);
    }
    // Pairs with dump(), which reads the same name back from the scratch root. The trailing
    // newline ends the command, so pieces can be joined with +.
    std::string dumpCommand(const std::string& name) const { return "dump " + (root_ / name).string() + "\n"; }
    static std::string shotCommand(const std::string& name) {
        return "shot " + (kShots / (name + ".png")).string() + "\n";
    }
    std::string dump(const std::string& name) const { return readFile(root_ / name); }
    std::vector<std::string> host() const { return readLines(root_ / "host.txt"); }
    std::vector<std::string> audio() const { return readLines(root_ / "audio.txt"); }
    // Returns the raw text of one record file, with its fields each closed by a comma, such as
    // "0,5,0,".
    std::string record(int kind) const {
        return readFile(root_ / "data" / ("save_" + std::to_string(kind) + ".plist"));
    }

    // Must stay declared before root_: members are initialised in declaration order, and root_
    // refers into this object.
    ScratchDir scratch_{"sudoku_popup_run"};
    const fs::path& root_ = scratch_.root();
};

}  // namespace

TEST_F(PopupRun, TheFirstMenuOfTheDayGivesAHintWithItsPopupAndOkClosesIt) {
    // The tap at 240 284 hits the gift's OK button. The other menu tests begin with the same tap,
    // because a fresh data folder puts this popup over the menu there too.
    const RunResult r = run(dumpCommand("gift.txt") + shotCommand("run_daily_gift") + "tap 240 284\nframes 2\n" +
                            dumpCommand("after.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string gift = dump("gift.txt");
    ASSERT_NE(gift.find("PopupLayer"), std::string::npos) << gift;
    for (const char* image :
         {"item/text_everyday.png", "item/item01.png", "item/item00.png", "item/+1.png", "popup/ok.png"}) {
        EXPECT_NE(gift.find(std::string("image=") + image), std::string::npos) << image;
    }
    EXPECT_EQ(dump("after.txt").find("PopupLayer"), std::string::npos);
    EXPECT_EQ(countLines(audio(), "effect sound/Multi_win_gethint.ogg"), 1);
    // The record opens with the day as year, month and day, here the UTC date of kNow.
    EXPECT_EQ(record(2).rfind("20260615,", 0), 0u) << record(2);
    // Takes two characters after the first comma, the hint count and its closing comma: "0,5,0,"
    // gives "5,". Including the comma keeps 50 from passing as 5.
    EXPECT_EQ(record(1).substr(record(1).find(',') + 1, 2), "5,") << record(1);  // 4 hints and the gift

    // The same day again: no gift.
    const RunResult again = run(dumpCommand("again.txt"));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(dump("again.txt").find("PopupLayer"), std::string::npos);
}

TEST_F(PopupRun, OptionPopupSwitchesTheSoundAndTheBackKeyClosesIt) {
    // Closes the gift, opens the options at 455 695 and presses the sound button at 240 370. Two
    // dumps follow the back key because the popup takes some frames to go: it is still present
    // after 3 and must be gone after 6 more.
    const RunResult r =
        run("tap 240 284\nframes 2\ntap 455 695\nframes 2\n" + dumpCommand("option.txt") + shotCommand("run_option") +
            "tap 240 370\nframes 2\n" + dumpCommand("silent.txt") + "key back\nframes 3\n" +
            dumpCommand("closing.txt") + "frames 6\n" + dumpCommand("closed.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string option = dump("option.txt");
    ASSERT_NE(option.find("PopupLayer"), std::string::npos) << option;
    for (const char* image : {"popup/sound_on.png", "popup/button_reward.png", "popup/review.png", "popup/facebook.png",
                              "popup/close.png"}) {
        EXPECT_NE(option.find(std::string("image=") + image), std::string::npos) << image;
    }
    EXPECT_NE(dump("silent.txt").find("image=popup/sound_off.png"), std::string::npos);
    // A first start writes "1," here, so this shows that the switch was saved and not just drawn.
    EXPECT_EQ(record(6), "0,");
    // At least one, since the volume may be set to zero more than once; the host message below
    // must appear exactly once in the whole run.
    EXPECT_GE(countLines(audio(), "music-volume 0.0"), 1);
    EXPECT_EQ(countLines(host(), jni(126, -1)), 1);
    EXPECT_NE(dump("closing.txt").find("PopupLayer"), std::string::npos);
    EXPECT_EQ(dump("closed.txt").find("PopupLayer"), std::string::npos);
    EXPECT_NE(dump("closed.txt").find("MainMenu"), std::string::npos);
}

TEST_F(PopupRun, SlideMenuSlidesInAndATapOnTheDimAreaSlidesItOut) {
    // The first wait lets the panel finish sliding in before the dump. After the tap outside it,
    // the layer must still exist at 0.3 seconds and be gone at 0.7, which proves it slides out
    // instead of vanishing at once.
    const RunResult r =
        run("tap 240 284\nframes 2\ntap 445 30\nwait 0.6\n" + dumpCommand("slide.txt") + shotCommand("run_slide_menu") +
            "tap 30 700\nwait 0.3\n" + dumpCommand("sliding.txt") + "wait 0.4\n" + dumpCommand("gone.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string slide = dump("slide.txt");
    for (const char* image :
         {"title/slide.png", "title/slide_multi.png", "title/slide_achieve.png", "title/slide_leader.png",
          "title/slide_friends.png", "title/slide_invitations.png", "title/slide_signin.png"}) {
        EXPECT_NE(slide.find(std::string("image=") + image), std::string::npos) << image;
    }
    EXPECT_NE(dump("sliding.txt").find("PopupLayer"), std::string::npos);
    EXPECT_EQ(dump("gone.txt").find("PopupLayer"), std::string::npos);
}

TEST_F(PopupRun, BackKeyOnTheMenuAsksBeforeClosingAndNoAnswersIt) {
    // The first tap clears the gift so that the back key reaches the menu itself; the tap at 95
    // 160 then presses No.
    const RunResult r = run("tap 240 284\nframes 2\nkey back\nframes 2\n" + dumpCommand("exit.txt") +
                            shotCommand("run_exit") + "tap 95 160\nframes 2\n" + dumpCommand("after.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string exit = dump("exit.txt");
    ASSERT_NE(exit.find("NoticePopup"), std::string::npos) << exit;
    EXPECT_NE(exit.find("text=\"Are you sure you want to close the game?\""), std::string::npos);
    for (const char* image : {"popup/s_no.png", "popup/more.png", "popup/s_yes.png"}) {
        EXPECT_NE(exit.find(std::string("image=") + image), std::string::npos) << image;
    }
    EXPECT_EQ(countLines(host(), jni(125, -1)), 1);
    EXPECT_EQ(countLines(host(), jni(126, -1)), 1);
    // Only the question's absence is checked, which together with the exit code of 0 shows the run
    // went on after No.
    EXPECT_EQ(dump("after.txt").find("NoticePopup"), std::string::npos);
}

TEST_F(PopupRun, HardIsLockedBelowTenStarsWithItsNotice) {
    // A fresh folder has no cleared stages and so no stars, which makes the tap on Hard at 123 371
    // open the lock notice. The tap at 240 182 dismisses it.
    const RunResult r = run("tap 240 284\nframes 2\ntap 123 371\nframes 2\n" + dumpCommand("lock.txt") +
                            shotCommand("run_hard_lock") + "tap 240 182\nframes 2\n" + dumpCommand("after.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string lock = dump("lock.txt");
    ASSERT_NE(lock.find("NoticePopup"), std::string::npos) << lock;
    EXPECT_NE(lock.find("text=\"★10 acquisition needs.\""), std::string::npos) << lock;
    EXPECT_EQ(dump("after.txt").find("NoticePopup"), std::string::npos);
    EXPECT_EQ(countLines(host(), jni(126, -1)), 1);
}

// One row per language: the index for --language and the exit question expected in the dump.
struct LanguageCase {
    // Used both in the screenshot's file name and as the test's name suffix, so it must be unique
    // and made of letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int language;
    // Written as the dump prints it: a line break in the text appears as a backslash and an n,
    // hence the doubled backslash in the Thai and Hindi rows.
    const char* exitText;
};

// WithParamInterface adds the parameter to the existing PopupRun fixture, so the run and dump
// helpers are inherited.
class PopupLanguageRun : public PopupRun, public testing::WithParamInterface<LanguageCase> {};

TEST_P(PopupLanguageRun, ExitQuestionInTheDeviceLanguage) {
    const LanguageCase& c = GetParam();
    // Korean players agree to the terms once, before the first menu; this one has.
    fs::create_directories(root_ / "data");
    // The folder has to exist first, or the stream would fail to open without an error. The
    // temporary stream closes at the end of the statement, so the record is on disk before the
    // runner starts.
    std::ofstream(root_ / "data" / "save_0.plist") << "1,0,0,0,";
    const RunResult r = run("tap 240 284\nframes 2\nkey back\nframes 2\n" + dumpCommand("exit.txt") +
                                shotCommand(std::string("run_exit_") + c.name),
                            "--language " + std::to_string(c.language));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The quotes on both sides make this match the whole label, not a longer text that contains
    // it.
    EXPECT_NE(dump("exit.txt").find(std::string("text=\"") + c.exitText + "\""), std::string::npos) << dump("exit.txt");
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupLanguageRun,
                         testing::Values(LanguageCase{"english", 0, "Are you sure you want to close the game?"},
                                         LanguageCase{"korean", 1, "게임을 종료 하시겠습니까 ?"},
                                         LanguageCase{"japanese", 2, "ゲームを終了しますか？"},
                                         LanguageCase{"chinese_cn", 9, "要结束游戏吗？"},
                                         LanguageCase{"russian", 5, "Вы уверены, что хотите закрыть игру?"},
                                         LanguageCase{"thai", 11, "คุณต้องการ\\nปิดเกมหรือไม่?"},
                                         LanguageCase{"hindi", 14, "क्या आप चाहते है अपना खेल \\nबंद करना निश्चत करे?"}),
                         [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

namespace {

// The puzzle scene of Easy stage 1 from a fresh data folder.
class InGamePopupRun : public PopupRun {
protected:
    // Unlike run(), it passes --play 10 1 and waits only two frames: the scene opens directly,
    // with no splash to sit through and no gift popup to tap away first.
    RunResult play(const std::string& script, const std::string& extra = "") {
        fs::create_directories(kShots);
        return runHeadless(root_, "frames 2\n" + script,
                           "--data " + (root_ / "data").string() + " --now " + kNow + " --play 10 1 --host-log " +
                               (root_ / "host.txt").string() + " --audio-log " + (root_ / "audio.txt").string() + " " +
                               extra);
    }
};

}  // namespace

TEST_F(InGamePopupRun, PauseStopsTheClockAndTheBackKeyResumesIt) {
    // The two dumps around "wait 3" are both taken with the pause popup open. The back key then
    // closes it over several frames, as with the option popup.
    const RunResult r = play("tap 455 695\nframes 2\n" + dumpCommand("pause.txt") + shotCommand("run_pause") +
                             "wait 3\n" + dumpCommand("paused.txt") + "key back\nframes 3\n" +
                             dumpCommand("closing.txt") + "frames 6\n" + dumpCommand("closed.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string pause = dump("pause.txt");
    ASSERT_NE(pause.find("PopupLayer"), std::string::npos) << pause;
    for (const char* image :
         {"popup/sound_on.png", "popup/menu.png", "popup/retry.png", "popup/continue.png", "popup/close.png"}) {
        EXPECT_NE(pause.find(std::string("image=") + image), std::string::npos) << image;
    }
    // The clock stood still while paused: the same digits before and after three seconds.
    const auto clockOf = [](const std::string& d) {
        std::string digits;
        for (const DumpSprite& s : spritesOf(d)) {
            if (s.field("image").rfind("ingame/time_num", 0) == 0) digits += s.field("image");
        }
        return digits;
    };
    EXPECT_EQ(clockOf(pause), clockOf(dump("paused.txt")));
    EXPECT_NE(dump("closing.txt").find("PopupLayer"), std::string::npos);
    EXPECT_EQ(dump("closed.txt").find("PopupLayer"), std::string::npos);
    EXPECT_NE(dump("closed.txt").find("SudokuGame"), std::string::npos);
}

TEST_F(InGamePopupRun, RestartAsksFirstAndYesStartsTheStageAgain) {
    // Retry at 240 173 only opens the question; Yes at 330 182 restarts. The wait of one second
    // lets the new scene settle before the dump.
    const RunResult r = play("tap 455 695\nframes 2\ntap 240 173\nframes 2\n" + dumpCommand("ask.txt") +
                             shotCommand("run_restart") + "tap 330 182\nwait 1\n" + dumpCommand("again.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string ask = dump("ask.txt");
    ASSERT_NE(ask.find("NoticePopup"), std::string::npos) << ask;
    EXPECT_NE(ask.find("text=\"Restart?\""), std::string::npos);
    const std::string again = dump("again.txt");
    // The puzzle scene must be there with neither the question nor the pause popup beneath it, so
    // Yes has to clear both.
    EXPECT_NE(again.find("SudokuGame"), std::string::npos) << again;
    EXPECT_EQ(again.find("PopupLayer"), std::string::npos);
    EXPECT_EQ(again.find("NoticePopup"), std::string::npos);
}

TEST_F(InGamePopupRun, LeavingAsksFirstAndYesAsksForAnAdAndOpensTheMenu) {
    // Same course as the restart test, but through the menu button at 240 266, so that Yes ends in
    // another scene.
    const RunResult r = play("tap 455 695\nframes 2\ntap 240 266\nframes 2\n" + dumpCommand("ask.txt") +
                             shotCommand("run_leave") + "tap 330 182\nwait 1\n" + dumpCommand("menu.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string ask = dump("ask.txt");
    ASSERT_NE(ask.find("NoticePopup"), std::string::npos) << ask;
    EXPECT_NE(ask.find("text=\"Are you sure you want to leave this game?\""), std::string::npos);
    // One ad request for the whole run; a second, for instance one on opening the question and one
    // on Yes, would fail.
    EXPECT_EQ(countLines(host(), jni(127, -1)), 1);
    EXPECT_NE(dump("menu.txt").find("MainMenu"), std::string::npos) << dump("menu.txt");
    EXPECT_EQ(countLines(audio(), "music-stop"), 1);
}

TEST_F(InGamePopupRun, OutOfHintsShowsTheFreeOfferOnceAndThenTheShop) {
    // No hints left; three cells left of the centre is a blank cell of Easy 1.
    fs::create_directories(root_ / "data");
    // The second field is the hint count, set to 0 in place of the default 4 so that the first use
    // already finds none.
    std::ofstream(root_ / "data" / "save_1.plist") << "0,0,0,";
    // The key presses move from the centre to the blank cell, and the tap at 50 133 asks for a
    // hint. The offer is closed at 439 572 and the same tap is made again, which must now bring
    // the shop. The taps at 150 320 and 330 320 press two different buy buttons before 450 575
    // closes it.
    const RunResult r =
        play("key left\nkey left\nkey left\nframes 1\ntap 50 133\nframes 2\n" + dumpCommand("offer.txt") +
             shotCommand("run_free_offer") + "tap 439 572\nframes 2\ntap 50 133\nframes 2\n" + dumpCommand("shop.txt") +
             shotCommand("run_hint_shop") + "tap 150 320\ntap 330 320\nframes 2\n" + dumpCommand("buying.txt") +
             "tap 450 575\nframes 2\n" + dumpCommand("closed.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string offer = dump("offer.txt");
    ASSERT_NE(offer.find("PopupLayer"), std::string::npos) << offer;
    EXPECT_NE(offer.find("image=item/text_getitem.png"), std::string::npos);
    // Changed from its default "0,": the record remembers that the free offer was shown, which is
    // why the second tap leads to the shop.
    EXPECT_EQ(record(7), "1,");
    const std::string shop = dump("shop.txt");
    EXPECT_NE(shop.find("image=item/text_hintshop.png"), std::string::npos) << shop;
    EXPECT_NE(shop.find("text=\"BUY\""), std::string::npos);  // no price from the host yet
    // Each buy button sends its own message, 40 for the first and 41 for the second, and each just
    // once.
    EXPECT_EQ(countLines(host(), jni(40, 0)), 1);
    EXPECT_EQ(countLines(host(), jni(41, 0)), 1);
    // Buying leaves the shop open; it closes only on the tap at its close button.
    EXPECT_NE(dump("buying.txt").find("PopupLayer"), std::string::npos);
    EXPECT_EQ(dump("closed.txt").find("PopupLayer"), std::string::npos);
    EXPECT_EQ(record(1).rfind("0,0,", 0), 0u) << record(1);  // nothing credited without the host
}

TEST_F(InGamePopupRun, BackKeyWithTheLeaveQuestionOpenKeepsThePausePopup) {
    // Twelve frames is more than the nine after which a popup closed by the back key is gone in
    // the pause test. Had the key reached the pause popup too, it would have disappeared by this
    // dump.
    const RunResult r =
        play("tap 455 695\nframes 2\ntap 240 266\nframes 2\nkey back\nframes 12\n" + dumpCommand("after.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string after = dump("after.txt");
    EXPECT_NE(after.find("PopupLayer"), std::string::npos) << after;
    EXPECT_EQ(after.find("NoticePopup"), std::string::npos) << after;
}

TEST_F(PopupRun, ARewardHandedOverWhileAPopupIsOpenIsShownAndCreditedOnce) {
    // The native line plays the host handing over a reward of 3 while the option popup is open.
    // One dump follows after a single frame and another two frames later, to catch a notice that
    // is raised again.
    const RunResult r = run("tap 240 284\nframes 2\ntap 455 695\nframes 2\nnative doneInappReward \"3\"\nframes 1\n" +
                            dumpCommand("reward.txt") + shotCommand("run_reward") + "frames 2\n" +
                            dumpCommand("later.txt") + "tap 240 170\nframes 2\n" + dumpCommand("after.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string reward = dump("reward.txt");
    ASSERT_NE(reward.find("NoticePopup"), std::string::npos) << reward;
    EXPECT_NE(reward.find("image=popup/reward.png"), std::string::npos);
    EXPECT_NE(reward.find("text=\"3\""), std::string::npos);
    // The stored reward is replaced by -1 once credited, so it cannot be paid a second time.
    EXPECT_EQ(record(17), "-1");
    // 4 hints, the day's gift and the reward.
    EXPECT_EQ(record(1).substr(record(1).find(',') + 1, 2), "8,") << record(1);
    const std::string later = dump("later.txt");
    // The first and the last match share one position, so the name occurs no second time.
    EXPECT_EQ(later.find("NoticePopup"), later.rfind("NoticePopup"));  // one notice, not one a frame
    const std::string after = dump("after.txt");
    EXPECT_EQ(after.find("NoticePopup"), std::string::npos);
    EXPECT_NE(after.find("PopupLayer"), std::string::npos);  // the option popup stays
}
