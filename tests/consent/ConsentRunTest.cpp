// The consent scene and the terms agreement in the real `sudoku` binary,
// headless on the built-in content, from a fresh data folder: which screen
// comes first, what each choice leads to, and what the settings and save
// files hold afterwards (checked again by a second start on the same folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunnerHarness.h"

namespace fs = std::filesystem;
using namespace runner_harness;

namespace {

const std::string kNet = "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V ";

// Design points of the consent scene's buttons and the two terms boxes.
const char* kTapAgree = "tap 240 272\n";      // (0.5 W, 0.34 H)
const char* kTapDetails = "tap 388.8 368\n";  // (0.81 W, 0.46 H)
const char* kTapTermsBox = "tap 240 450\n";
const char* kTapUserBox = "tap 240 50\n";

// The dump line of a box's tick (the terms box at y 450, the other at 50).
std::string tickLine(int boxY, bool visible) {
    return "image=agree/notice_check_01.png pos=50.0,35.0 world=70.0," + std::to_string(boxY) +
           ".0 size=44.0,44.0 z=0 tag=-1 visible=" + (visible ? "1" : "0");
}

// The layer under the running scene, as the dump's second line names it.
std::string runningScreen(const std::string& dump) {
    const std::size_t second = dump.find('\n');
    if (second == std::string::npos) return {};
    const std::size_t start = dump.find_first_not_of(' ', second + 1);
    const std::size_t end = dump.find(' ', start);
    return start == std::string::npos ? std::string() : dump.substr(start, end - start);
}

std::string settingValue(const std::string& settings, const std::string& key) {
    for (const std::string& line : [&] {
             std::vector<std::string> lines;
             std::size_t at = 0;
             while (at < settings.size()) {
                 const std::size_t end = settings.find('\n', at);
                 lines.push_back(settings.substr(at, end - at));
                 if (end == std::string::npos) break;
                 at = end + 1;
             }
             return lines;
         }()) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "<absent>";
}

}  // namespace

class ConsentRun : public testing::Test {
protected:
    // One start on the test's data folder; the script's last dump is returned.
    std::string start(const std::string& script, const std::string& options, int expectedExit = 0) {
        ++runs_;
        const fs::path dump = scratch_.path("scene" + std::to_string(runs_) + ".txt");
        const RunResult result = runHeadless(
            scratch_.root(), script + "dump " + dump.string() + "\n",
            "--data " + scratch_.path("data").string() + " --host-log " + hostLog().string() + " " + options);
        EXPECT_EQ(result.exitCode, expectedExit) << result.err;
        return readFile(dump);
    }
    fs::path hostLog() const { return scratch_.path("host" + std::to_string(runs_) + ".txt"); }
    std::string settings() const { return readFile(scratch_.path("data") / "settings.txt"); }

    ScratchDir scratch_{"sudoku_consent"};
    int runs_ = 0;
};

TEST_F(ConsentRun, AListedCountryShowsTheConsentSceneFirstAndAgreeingLeadsOnForGood) {
    EXPECT_EQ(runningScreen(start("", "--country DE")), "GDPRScene");
    const std::vector<std::string> host = readLines(hostLog());
    const auto at126 = std::find(host.begin(), host.end(), kNet + "126 0 0");
    ASSERT_NE(at126, host.end());
    ASSERT_NE(at126 + 1, host.end());
    EXPECT_EQ(*(at126 + 1), kNet + "124 0 0");
    // Nothing decided yet: the check stays on.
    EXPECT_EQ(settingValue(settings(), "GDPR_CHECK_ON"), "<absent>");
    EXPECT_EQ(settingValue(settings(), "GDPR_COUNTRY"), "DE");

    // Agreeing goes to the splash at once, and from there on to the menu.
    const std::string agreed =
        std::string(kTapAgree) + "frames 1\n" + "dump " + scratch_.path("splash.txt").string() + "\nwait 2.7\n";
    EXPECT_EQ(runningScreen(start(agreed, "--country DE")), "MainMenu");
    EXPECT_EQ(runningScreen(readFile(scratch_.path("splash.txt"))), "InitScene");
    EXPECT_EQ(settingValue(settings(), "GDPR_AGREE"), "true");
    EXPECT_EQ(settingValue(settings(), "GDPR_CHECK_ON"), "false");

    // The next start goes straight to the splash.
    EXPECT_EQ(runningScreen(start("", "--country de")), "InitScene");
    EXPECT_EQ(settingValue(settings(), "GDPR_AGREE"), "true");
}

TEST_F(ConsentRun, ConsentWithdrawnInTheOptionPopupIsAskedForAgainAtTheNextStart) {
    // Agree, reach the main menu (its first-day gift closed with OK), open the
    // options, their consent button, disagree, then yes: the app ends.
    const std::string script = std::string(kTapAgree) +
                               "wait 2.7\n"
                               "tap 240 284\nwait 1\n"
                               "tap 455 695\nframes 30\n"
                               "tap 240 460\nframes 5\n"
                               "tap 355.2 272\n"
                               "tap 124.8 272\n"
                               "wait 1\n";
    const std::string last = start(script, "--country DE");
    EXPECT_TRUE(last.empty()) << "the run went on past the withdrawal:\n" << last;
    EXPECT_EQ(settingValue(settings(), "GDPR_AGREE"), "false");
    EXPECT_EQ(settingValue(settings(), "GDPR_CHECK_ON"), "true");
    EXPECT_EQ(runningScreen(start("", "--country DE")), "GDPRScene");

    // Withdrawn, then started outside the list: the check goes off for good.
    EXPECT_EQ(runningScreen(start("", "--country US")), "InitScene");
    EXPECT_EQ(settingValue(settings(), "GDPR_CHECK_ON"), "false");
    EXPECT_EQ(runningScreen(start("", "--country DE")), "InitScene");
}

TEST_F(ConsentRun, TheBackKeyOnTheConsentSceneEndsTheAppAndStoresNothing) {
    start("key back\nframes 5\n", "--country fr");
    // The run ended at the back key: the splash never started.
    const std::vector<std::string> host = readLines(hostLog());
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "117 0 0"), 0);
    EXPECT_EQ(settingValue(settings(), "GDPR_AGREE"), "<absent>");
    EXPECT_EQ(settingValue(settings(), "GDPR_CHECK_ON"), "<absent>");
    EXPECT_EQ(runningScreen(start("", "--country fr")), "GDPRScene");
}

TEST_F(ConsentRun, TheDetailsButtonOpensTheDetailsPageAndTheSceneStays) {
    EXPECT_EQ(runningScreen(start(std::string(kTapDetails) + "frames 1\n", "--country NO")), "GDPRScene");
    const std::vector<std::string> host = readLines(hostLog());
    const auto opened = std::find_if(host.begin(), host.end(), [](const std::string& line) {
        return line.rfind("com/velmora/util/GdprManager gdpr_openUrl (Ljava/lang/String;)V \"http://", 0) == 0 &&
               line.find("/GdprServer/aosdesc.html\"") != std::string::npos;
    });
    EXPECT_NE(opened, host.end());
}

TEST_F(ConsentRun, ACountryOutsideTheListSwitchesTheCheckOffForGood) {
    EXPECT_EQ(runningScreen(start("", "--country US")), "InitScene");
    EXPECT_EQ(settingValue(settings(), "GDPR_AGREE"), "false");
    EXPECT_EQ(settingValue(settings(), "GDPR_CHECK_ON"), "false");
    // Moving to a listed country later changes nothing.
    EXPECT_EQ(runningScreen(start("", "--country DE")), "InitScene");
}

TEST_F(ConsentRun, KoreanShowsTheTermsFirstAndBothBoxesLeadToTheSplash) {
    const std::string dump = start("", "--language 1 --country KR");
    EXPECT_EQ(runningScreen(dump), "AgreeScene");
    // One box ticked: the scene stays, its tick shows.
    const std::string one = start(std::string(kTapTermsBox) + "frames 1\n", "--language 1 --country KR");
    EXPECT_EQ(runningScreen(one), "AgreeScene");
    EXPECT_NE(one.find(tickLine(450, true)), std::string::npos) << one;
    // Ticked, unticked, then both in the other order: on only once both are ticked.
    const std::string flow = std::string(kTapTermsBox) + kTapTermsBox + kTapUserBox + "dump " +
                             scratch_.path("between.txt").string() + "\n" + kTapTermsBox + "frames 1\n" + "dump " +
                             scratch_.path("splash.txt").string() + "\nwait 2.7\n";
    EXPECT_EQ(runningScreen(start(flow, "--language 1 --country KR")), "MainMenu");
    EXPECT_EQ(runningScreen(readFile(scratch_.path("splash.txt"))), "InitScene");
    EXPECT_EQ(runningScreen(readFile(scratch_.path("between.txt"))), "AgreeScene");

    // Agreed for good: the next start skips the terms.
    EXPECT_EQ(runningScreen(start("", "--language 1 --country KR")), "InitScene");
}

TEST_F(ConsentRun, TermsThenConsentInAListedCountry) {
    EXPECT_EQ(runningScreen(start("", "--language 1 --country DE")), "AgreeScene");
    const std::string both = std::string(kTapUserBox) + kTapTermsBox + "frames 1\n";
    EXPECT_EQ(runningScreen(start(both, "--language 1 --country DE")), "GDPRScene");
    EXPECT_EQ(runningScreen(start(std::string(kTapAgree) + "frames 1\n", "--language 1 --country DE")), "InitScene");
    EXPECT_EQ(settingValue(settings(), "GDPR_AGREE"), "true");
}

TEST_F(ConsentRun, ReleasingOutsideThePressedBoxTicksNothing) {
    const std::string slip =
        "down 240 450\nframes 1\nmove 240 600\nup 240 600\n" + std::string(kTapUserBox) + "frames 1\n";
    const std::string dump = start(slip, "--language 1");
    EXPECT_EQ(runningScreen(dump), "AgreeScene");
    EXPECT_NE(dump.find(tickLine(50, true)), std::string::npos);
    EXPECT_NE(dump.find(tickLine(450, false)), std::string::npos);
}

TEST_F(ConsentRun, TheBackKeyOnTheTermsEndsTheApp) {
    start("key back\nframes 3\n", "--language 1");
    const std::vector<std::string> host = readLines(hostLog());
    EXPECT_EQ(std::count(host.begin(), host.end(), kNet + "117 0 0"), 0);
    EXPECT_EQ(runningScreen(start("", "--language 1")), "AgreeScene");
}
