// The more-games screen in the real `sudoku` binary, headless, against a
// content server this test starts on 127.0.0.1: the runner fetches the
// catalogue and its pictures with the real HTTP client, the splash hands over
// to the screen, and taps on it reach the host log.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueServer.h"
#include "RunnerHarness.h"

namespace fs = std::filesystem;
using namespace runner_harness;
using promo_test::App;
using promo_test::CatalogueServer;

namespace {

const std::string kNet = "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V ";
const std::string kNetText = "com/velmora/sudokuGame/sudokuNetwork doJniMessage (ILjava/lang/String;)V ";

std::string runningScreen(const std::string& dump) {
    const std::size_t second = dump.find('\n');
    if (second == std::string::npos) return {};
    const std::size_t start = dump.find_first_not_of(' ', second + 1);
    return start == std::string::npos ? std::string() : dump.substr(start, dump.find(' ', start) - start);
}

// The apps whose icons the dump shows (from the cached files' names), and how
// many of them carry the installed badge.
struct Shown {
    std::multiset<std::string> apps;
    int frames = 0;
    int badges = 0;
};

Shown shownIn(const std::string& dump) {
    Shown shown;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.find("image=") == std::string::npos) continue;
        if (line.find("_iconback.png ") != std::string::npos) ++shown.frames;
        if (line.find("_gotit.png ") != std::string::npos) ++shown.badges;
        const std::size_t at = line.find("_com.maker.");
        if (at == std::string::npos || line.find("MenuItem") != std::string::npos) continue;
        const std::size_t end = line.find(".png ", at);
        // Normal and pressed image: each icon appears twice.
        shown.apps.insert(line.substr(at + 1, end - at - 1));
    }
    return shown;
}

}  // namespace

class MoreRun : public testing::Test {
protected:
    RunResult run(const std::string& script, const std::string& options) {
        return runHeadless(scratch_.root(), script,
                           "--now 1700000000 --data " + data().string() + " --host-log " + host().string() +
                               " --audio-log " + audio().string() + " " + options);
    }
    fs::path data() const { return scratch_.path("data"); }
    fs::path host() const { return scratch_.path("host.txt"); }
    fs::path audio() const { return scratch_.path("audio.txt"); }
    std::string dumpTo(const std::string& name) const { return "dump " + scratch_.path(name).string() + "\n"; }
    std::string dumped(const std::string& name) const { return readFile(scratch_.path(name)); }

    ScratchDir scratch_{"sudoku_more"};
    CatalogueServer server_;
};

TEST_F(MoreRun, AfterTheSplashTheScreenShowsTheCountrysAppsWithTheInstalledOneMarked) {
    std::vector<App> apps;
    for (int i = 0; i < 12; ++i) apps.push_back({"com.maker.app" + std::to_string(i)});
    apps.push_back({"com.maker.onlyjapan", "JP"});
    apps.push_back({"com.maker.notus", "all", "US|CA"});
    apps.push_back({"com.velmora.sudokuGame"});
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, apps, 100));

    const RunResult result = run("native NativeInstallPackage \"com.maker.app5\"\ndownloads\nwait 2.6\n" +
                                     dumpTo("more.txt") + "shot " + scratch_.path("more.png").string() + "\n",
                                 "--country us --catalogue " + server_.catalogueUrl());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string dump = dumped("more.txt");
    ASSERT_EQ(runningScreen(dump), "MoreScene") << dump;
    const Shown shown = shownIn(dump);
    EXPECT_EQ(shown.frames, 12);
    EXPECT_EQ(shown.badges, 1);
    std::multiset<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        expected.insert("com.maker.app" + std::to_string(i));
        expected.insert("com.maker.app" + std::to_string(i));
    }
    EXPECT_EQ(shown.apps, expected);
    // Four rows of three frames (140 x 150): left 0.047, column step 0.328, bottom 0.164, row step 0.179.
    for (const char* x : {"92.6", "250.0", "407.4"}) {
        for (const char* y : {"206.2", "349.4", "492.6", "635.8"}) {
            EXPECT_NE(dump.find(std::string("_iconback.png pos=") + x + "," + y + " "), std::string::npos)
                << x << "," << y;
        }
    }
    // The screen tells the host it is up.
    const std::vector<std::string> log = readLines(host());
    const auto at = std::find(log.begin(), log.end(), kNet + "49 0 0");
    ASSERT_NE(at, log.end());
    EXPECT_NE(std::find(at, log.end(), kNet + "126 0 0"), log.end());
    EXPECT_NE(std::find(at, log.end(), kNet + "124 0 0"), log.end());
    // Only files of the cache folder were added to the data folder.
    for (const auto& entry : fs::directory_iterator(data())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "more_cache" || name == "settings.txt" || name.rfind("save_", 0) == 0) << name;
    }
}

TEST_F(MoreRun, TheRowGridFromTheMenusMoreButtonAndItsCloseButton) {
    std::vector<App> apps;
    for (int i = 0; i < 13; ++i) apps.push_back({"com.maker.app" + std::to_string(i)});
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, apps, 0));
    // Rate 0: the splash goes to the menu; its more button (after the first
    // day's gift is closed) then opens the screen, in the row grid.
    const std::string script = "native NativeMoreSet \"AOS_PACKAGE\" \"png\" \"kr\" \"com.velmora.sudokuGame\" \"" +
                               server_.catalogueUrl() + "\" 0 0\ndownloads\nwait 2.7\n" + dumpTo("menu.txt") +
                               "tap 240 284\nwait 1\ntap 55 30\nwait 1\n" + dumpTo("more.txt") +
                               "tap 465 785\nwait 1\n" + dumpTo("back.txt");
    const RunResult result = run(script, "");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(runningScreen(dumped("menu.txt")), "MainMenu");
    const std::string more = dumped("more.txt");
    ASSERT_EQ(runningScreen(more), "MoreScene") << more;
    EXPECT_EQ(shownIn(more).frames, 12);
    EXPECT_EQ(shownIn(more).apps.size(), 24u);  // twelve icons, normal and pressed image
    // Two rows of six frames (140 x 150): left 0.03, column step 0.159, bottom 0.25, row step 0.285.
    for (const char* x : {"84.4", "160.7", "237.0", "313.4", "389.7", "466.0"}) {
        for (const char* y : {"275.0", "503.0"}) {
            EXPECT_NE(more.find(std::string("_iconback.png pos=") + x + "," + y + " "), std::string::npos)
                << x << "," << y;
        }
    }
    // The close button leads to the main menu, with the click.
    EXPECT_EQ(runningScreen(dumped("back.txt")), "MainMenu");
    const std::vector<std::string> sounds = readLines(audio());
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "effect sound/button_common.ogg"), 2);
}

TEST_F(MoreRun, AServerThatNeverAnswersNeitherDelaysTheSplashNorTheEnd) {
    server_.stall("/catalogue.json");
    const RunResult result = run("wait 2.6\n" + dumpTo("menu.txt"), "--catalogue " + server_.catalogueUrl());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(dumped("menu.txt").find("\n  MainMenu "), std::string::npos);
    const std::vector<std::string> log = readLines(host());
    EXPECT_EQ(std::count(log.begin(), log.end(), kNet + "49 0 0"), 1);
}

// A catalogue of forty apps whose icons are valid 4096 x 4096 pictures: the
// runner fetches at most the twelve the screen could show, refuses each by its
// header, keeps none in the cache, and the splash goes on to the main menu.
TEST_F(MoreRun, HugeIconsAreFetchedOnlyAsFarAsTheScreenShowsAndNoneIsKept) {
    const std::string huge = promo_test::pngBytes(4096, 4096, 0x336699);
    std::vector<App> apps;
    for (int i = 0; i < 40; ++i) {
        apps.push_back({"com.maker.app" + std::to_string(i)});
        server_.setReply("/icon/com.maker.app" + std::to_string(i) + ".png", {200, huge, {}});
    }
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, apps, 100));
    const RunResult result =
        run("downloads\nwait 2.6\n" + dumpTo("after.txt"), "--country us --catalogue " + server_.catalogueUrl());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(runningScreen(dumped("after.txt")), "MainMenu");
    const std::vector<std::string> asked = server_.requested();
    EXPECT_LE(std::count_if(asked.begin(), asked.end(),
                            [](const std::string& path) { return path.rfind("/icon/", 0) == 0; }),
              12);
    for (const auto& entry : fs::directory_iterator(data() / "more_cache")) {
        EXPECT_EQ(entry.path().filename().string().find("com.maker"), std::string::npos) << entry.path();
    }
}
