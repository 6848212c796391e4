// The real `sudoku` binary takes screenshots, headless and in its window: the
// pictures of the content pack appear where the game's scene places them.
// Positions come from the same run's scene dump; colours from the pack's own
// pictures (checked against its manifest).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "RunnerHarness.h"
#include "WindowTools.h"
#include "XServer.h"
#include "engine/Image.h"
#include "game/BoardGeometry.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShotWidth = 480;
constexpr int kShotHeight = 800;

using runner_harness::readFile;
using window_tools::captureWindow;
using window_tools::closeWindow;
using window_tools::output;
using window_tools::savePicture;
using window_tools::WindowPicture;

// One sprite line of a scene dump.
struct DumpedSprite {
    std::string image;
    float x = 0;  // world position of its anchor (the centre for sprites)
    float y = 0;
    float width = 0;
    float height = 0;
    float scaleX = 1;
    float scaleY = 1;
    bool visible = true;
    int opacity = 255;
};

std::vector<DumpedSprite> spritesOf(const std::string& dump) {
    std::vector<DumpedSprite> sprites;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t image = line.find(" image=");
        if (line.find("Sprite ") == std::string::npos || image == std::string::npos) continue;
        DumpedSprite s;
        s.image = line.substr(image + 7, line.find(' ', image + 7) - image - 7);
        const auto value = [&](const char* key) { return line.c_str() + line.find(key) + std::strlen(key); };
        std::sscanf(value(" world="), "%f,%f", &s.x, &s.y);
        std::sscanf(value(" size="), "%f,%f", &s.width, &s.height);
        std::sscanf(value(" scale="), "%f,%f", &s.scaleX, &s.scaleY);
        s.visible = *value(" visible=") == '1';
        s.opacity = std::atoi(value(" opacity="));
        sprites.push_back(s);
    }
    return sprites;
}

// The content pack's manifest: picture sizes by path.
std::map<std::string, std::pair<int, int>> manifestImages() {
    std::map<std::string, std::pair<int, int>> images;
    std::istringstream in(readFile(fs::path(SUDOKU_CONTENT_DIR) / "manifest.tsv"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string path;
        std::string kind;
        int a = 0;
        int b = 0;
        if (fields >> path >> kind >> a >> b && kind == "image") images[path] = {a, b};
    }
    return images;
}

struct Agreement {
    int checked = 0;
    int matching = 0;
};

// Compares the screenshot with the sprite's picture at the picture's flat,
// opaque spots that no later (upper) sprite covers.
Agreement compareSprite(const engine::Image& shot, const std::vector<DumpedSprite>& sprites, std::size_t index,
                        const engine::Image& picture) {
    const DumpedSprite& s = sprites[index];
    const auto covered = [&](float x, float y) {
        for (std::size_t j = index + 1; j < sprites.size(); ++j) {
            const DumpedSprite& o = sprites[j];
            const float halfW = o.width * o.scaleX / 2 + 1;
            const float halfH = o.height * o.scaleY / 2 + 1;
            if (o.visible && x >= o.x - halfW && x <= o.x + halfW && y >= o.y - halfH && y <= o.y + halfH) return true;
        }
        return false;
    };
    const int w = picture.getWidth();
    const int h = picture.getHeight();
    const auto source = [&](int x, int y) { return &picture.getPixels()[(static_cast<std::size_t>(y) * w + x) * 4]; };
    const auto flat = [&](int x, int y) {
        // Opaque, and its neighbours within a few steps of it (pictures may be grainy).
        const std::uint8_t* c = source(x, y);
        if (c[3] != 255) return false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const std::uint8_t* n = source(x + dx, y + dy);
                for (int channel = 0; channel < 4; ++channel) {
                    if (std::abs(n[channel] - c[channel]) > 6) return false;
                }
            }
        }
        return true;
    };
    Agreement result;
    const int step = 1;
    for (int sy = 1; sy < h - 1; sy += step) {
        for (int sx = 1; sx < w - 1; sx += step) {
            if (!flat(sx, sy)) continue;
            const float x = s.x + ((static_cast<float>(sx) + 0.5f) / static_cast<float>(w) - 0.5f) * s.width * s.scaleX;
            const float y =
                s.y + (0.5f - (static_cast<float>(sy) + 0.5f) / static_cast<float>(h)) * s.height * s.scaleY;
            if (covered(x, y)) continue;
            const int px = static_cast<int>(x);
            const int py = static_cast<int>(static_cast<float>(kShotHeight) - y);
            if (px < 0 || py < 0 || px >= kShotWidth || py >= kShotHeight) continue;
            const std::uint8_t* want = source(sx, sy);
            const std::uint8_t* got = &shot.getPixels()[(static_cast<std::size_t>(py) * kShotWidth + px) * 4];
            ++result.checked;
            if (std::abs(want[0] - got[0]) <= 16 && std::abs(want[1] - got[1]) <= 16 &&
                std::abs(want[2] - got[2]) <= 16) {
                ++result.matching;
            }
        }
    }
    return result;
}

// Every sprite whose picture starts with one of the prefixes shows in the shot.
// Returns the pictures of the sprites checked (those with a visible flat part).
std::multiset<std::string> expectSpritesShow(const fs::path& shotFile, const std::string& dump,
                                             const std::vector<std::string>& prefixes) {
    const std::optional<engine::Image> shot = engine::Image::loadFromFile(shotFile.string());
    EXPECT_TRUE(shot) << shotFile;
    if (!shot) return {};
    EXPECT_EQ(shot->getWidth(), kShotWidth);
    EXPECT_EQ(shot->getHeight(), kShotHeight);
    const auto manifest = manifestImages();
    const std::vector<DumpedSprite> sprites = spritesOf(dump);
    std::multiset<std::string> checked;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const DumpedSprite& s = sprites[i];
        bool wanted = false;
        for (const std::string& prefix : prefixes) wanted = wanted || s.image.rfind(prefix, 0) == 0;
        if (!wanted || !s.visible || s.opacity != 255) continue;
        const auto listed = manifest.find(s.image);
        EXPECT_NE(listed, manifest.end()) << s.image << " is not in the manifest";
        if (listed == manifest.end()) continue;
        EXPECT_EQ(listed->second, (std::pair<int, int>{static_cast<int>(s.width), static_cast<int>(s.height)}))
            << s.image;
        const std::optional<engine::Image> picture =
            engine::Image::loadFromFile((fs::path(SUDOKU_CONTENT_DIR) / s.image).string());
        EXPECT_TRUE(picture) << s.image;
        if (!picture) continue;
        const Agreement agreement = compareSprite(*shot, sprites, i, *picture);
        if (agreement.checked < 3) continue;  // nothing of it is left uncovered and flat
        EXPECT_GE(agreement.matching * 100, agreement.checked * 95)
            << s.image << " at " << s.x << "," << s.y << ": " << agreement.matching << " of " << agreement.checked
            << " spots match";
        checked.insert(s.image);
    }
    return checked;
}

class RunnerShotTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(path("data")); }
    fs::path path(const std::string& name) const { return scratch_.path(name); }

    // Starts the runner with the script; its output goes to out.txt and err.txt.
    pid_t start(const std::string& script, const std::vector<std::string>& options) {
        std::ofstream(path("script.txt")) << script;
        std::vector<std::string> args = {"--no-open-links", "--data", path("data").string(), "--script",
                                         path("script.txt").string()};
        args.insert(args.end(), options.begin(), options.end());
        return runner_harness::startRunner(args, path("out.txt"), path("err.txt"));
    }

    // Waits for the runner to end by itself (killed after the limit); its exit code.
    int finish(pid_t pid, int seconds = 30) { return runner_harness::finishRunner(pid, seconds); }

    int run(const std::string& script, const std::vector<std::string>& options) {
        return finish(start(script, options));
    }

    runner_harness::ScratchDir scratch_{"runner_shot"};
};

TEST_F(RunnerShotTest, HeadlessSplashShowsTheMakersLogo) {
    ASSERT_EQ(run("frames 2\ndump " + path("splash.txt").string() + "\nshot " + path("splash.png").string() + "\n",
                  {"--headless"}),
              0)
        << readFile(path("err.txt"));
    EXPECT_EQ(expectSpritesShow(path("splash.png"), readFile(path("splash.txt")), {"etc/"}).count("etc/CI_velmora.png"),
              1u);
}

TEST_F(RunnerShotTest, HeadlessPuzzleShowsBoardDigitsAndHeadsUpDisplay) {
    ASSERT_EQ(run("frames 5\ndump " + path("play.txt").string() + "\nshot " + path("play.png").string() + "\n",
                  {"--headless", "--play", "10", "1"}),
              0)
        << readFile(path("err.txt"));
    const std::string dump = readFile(path("play.txt"));
    const std::vector<DumpedSprite> sprites = spritesOf(dump);

    // The given digits sit on cell centres of the board frame.
    const game::BoardGeometry board = game::BoardGeometry::fromFrame(240, 425, 452, 452);
    int digits = 0;
    for (const DumpedSprite& s : sprites) {
        if (s.image.rfind("ingame/num_b", 0) != 0) continue;
        ++digits;
        bool onCentre = false;
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                const game::BoardPoint c = board.cellCentre(column, row);
                onCentre = onCentre || (std::abs(c.x - s.x) < 1 && std::abs(c.y - s.y) < 1);
            }
        }
        EXPECT_TRUE(onCentre) << s.image << " at " << s.x << "," << s.y;
    }
    EXPECT_GE(digits, 17);

    // Board frame, backgrounds, digits, mode banner and stage number, and the
    // keypad and buttons once the scene has them.
    const std::multiset<std::string> shown =
        expectSpritesShow(path("play.png"), dump,
                          {"ingame/board", "ingame/num_b", "ingame/mode_", "ingame/button_", "ingame/time",
                           "ingame/pause", "ingame/undo", "ingame/redo"});
    int digitsShown = 0;
    for (const std::string& image : shown) digitsShown += image.rfind("ingame/num_b", 0) == 0 ? 1 : 0;
    EXPECT_EQ(digitsShown, digits);
    for (const char* image : {"ingame/board.png", "ingame/board3.png", "ingame/mode_easy.png"}) {
        EXPECT_EQ(shown.count(image), 1u) << image;
    }
    // The keypad and the clock, as far as the scene has them.
    for (int digit = 1; digit <= 9; ++digit) {
        const std::string key = "ingame/button_num" + std::to_string(digit) + ".png";
        if (dump.find("image=" + key + " ") != std::string::npos) {
            EXPECT_EQ(shown.count(key), 1u) << key;
        }
    }
    for (const char* image : {"ingame/button_memo.png", "ingame/button_eraser.png", "ingame/time.png"}) {
        if (dump.find(std::string("image=") + image + " ") != std::string::npos) {
            EXPECT_EQ(shown.count(image), 1u) << image;
        }
    }
}

TEST_F(RunnerShotTest, ShotIntoAFolderThatDoesNotExistFailsTheScriptWithAMessage) {
    EXPECT_EQ(run("frames 1\nshot " + path("missing/folder/shot.png").string() + "\n", {"--headless"}), 1);
    EXPECT_NE(readFile(path("err.txt")).find("shot.png"), std::string::npos) << readFile(path("err.txt"));
}

using WindowRunnerTest = testsupport::WithSuiteXServer<RunnerShotTest>;

// The runner's window, looked up once the run has drawn frames in it: SDL may
// replace the first window it makes by another of the same name while it sets
// up the renderer, and a click sent to the first one goes nowhere.
std::string runnerWindow() {
    return output("timeout 120 xdotool search --sync --onlyvisible --name '^Sudoku$' | head -n 1");
}

TEST_F(WindowRunnerTest, TheWindowDrawsThePuzzleAndMouseClicksBecomeTaps) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (scripts/install-deps.sh)";
    // The run stops at each gate until the test has clicked: the clicks wait in
    // the window's event queue and the frames after the gate take them.
    const runner_harness::DumpGate ready(path("ready.fifo"));
    const runner_harness::DumpGate clicked(path("clicked.fifo"));
    const runner_harness::DumpGate clickedAgain(path("clicked-again.fifo"));
    // A window at three quarters of the design size: clicks go through the exact fit.
    const pid_t runner = start("frames 1\ndump " + ready.path().string() + "\ndump " + clicked.path().string() +
                                   "\nframes 5\ndump " + clickedAgain.path().string() + "\nframes 5\ndump " +
                                   path("window.txt").string() + "\nshot " + path("window.png").string() + "\nquit\n",
                               {"--play", "10", "1", "--scale", "0.75", "--audio-log", path("audio.txt").string()});
    ASSERT_GT(runner, 0);
    // Clicks go in once the puzzle scene is up.
    const std::optional<std::string> up = ready.read(runner);
    ASSERT_TRUE(up) << readFile(path("err.txt"));
    ASSERT_NE(up->find("SudokuGame"), std::string::npos) << *up;
    const std::string window = runnerWindow();
    ASSERT_FALSE(window.empty()) << "no window appeared; " << readFile(path("err.txt"));
    EXPECT_EQ(output("xdotool getwindowgeometry " + window + " | grep Geometry"), "  Geometry: 360x600");
    // xdotool ends once the X server has taken its clicks, so they are queued
    // for the window before the gate lets the run go on.
    const auto click = [&](float designX, float designY, const runner_harness::DumpGate& gate) {
        const int x = static_cast<int>(designX * 0.75f);
        const int y = static_cast<int>((800.0f - designY) * 0.75f);
        std::system(
            ("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1")
                .c_str());
        ASSERT_TRUE(gate.read(runner)) << readFile(path("err.txt"));
    };
    click(240, 186, clicked);       // between the keypad and the board: nothing there takes a tap
    click(240, 425, clickedAgain);  // the board's centre cell: the cursor sound
    ASSERT_EQ(finish(runner, 120), 0) << readFile(path("err.txt"));

    const std::string audio = readFile(path("audio.txt"));
    std::size_t cursorSounds = 0;
    for (std::size_t at = audio.find("effect sound/cursor.ogg"); at != std::string::npos;
         at = audio.find("effect sound/cursor.ogg", at + 1)) {
        ++cursorSounds;
    }
    EXPECT_EQ(cursorSounds, 1u) << audio;
    const std::multiset<std::string> shown =
        expectSpritesShow(path("window.png"), readFile(path("window.txt")), {"ingame/board", "ingame/num_b"});
    EXPECT_EQ(shown.count("ingame/board3.png"), 1u);
    EXPECT_GE(shown.size(), 18u);
}

TEST_F(WindowRunnerTest, EachPhoneServiceButtonShowsANoticeInTheWindowThatGoesByItself) {
    // The main menu with its day's gift closed; each button, its picture while
    // the notice shows and once it has gone.
    struct Button {
        const char* name;
        int x, y;
        const char* notice;  // what the terminal line says as well
    };
    const Button buttons[] = {
        {"trophies", 123, 176, "achievements: this machine has no game service"},
        {"ranking", 360, 176, "leaderboards: this machine has no game service"},
        {"more", 55, 30, "more games: would open https://"},
        {"share", 185, 30, "share: would open https://"},
        {"video", 315, 30, "video channel: would open https://"},
        {"versus", 360, 275, "versus: no opponent is available now"},
    };
    // The first notice is left to go by itself; the others are closed by a key,
    // which the screen below never sees (Escape would open the exit question).
    std::string script = "wait 3\ntap 240 284\nwait 0.5\nshot " + path("menu.png").string() + "\n";
    for (const Button& b : buttons) {
        script += "tap " + std::to_string(b.x) + " " + std::to_string(b.y) + "\nframes 2\nshot " +
                  path(std::string(b.name) + "-shown.png").string() + "\n" +
                  (&b == &buttons[0] ? "wait 3.2\n" : "key back\nframes 10\n") + "shot " +
                  path(std::string(b.name) + "-gone.png").string() + "\n";
    }
    ASSERT_EQ(finish(start(script + "quit\n", {}), 60), 0) << readFile(path("err.txt"));
    const std::string menu = readFile(path("menu.png"));
    ASSERT_FALSE(menu.empty());
    const std::string out = readFile(path("out.txt"));
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_NE(readFile(path(std::string(b.name) + "-shown.png")), menu);
        // Versus goes on to the game's own waiting notice; the others leave the menu as it was.
        if (std::string(b.name) != "versus") {
            EXPECT_EQ(readFile(path(std::string(b.name) + "-gone.png")), menu);
        }
        EXPECT_NE(out.find(b.notice), std::string::npos) << out;
    }
}

TEST_F(WindowRunnerTest, TheMouseWheelScrollsTheStageList) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (scripts/install-deps.sh)";
    // The main menu (its day's gift closed), then Easy's stage select.
    // The run stops at the gate until the wheel has turned (see above).
    const runner_harness::DumpGate gate(path("ready.fifo"));
    const runner_harness::DumpGate turned(path("turned.fifo"));
    const pid_t runner =
        start("wait 3\ntap 240 284\nframes 10\ntap 123 465\nframes 3\ndump " + gate.path().string() + "\ndump " +
                  turned.path().string() + "\nframes 10\ndump " + path("wheeled.txt").string() + "\nquit\n",
              {});
    ASSERT_GT(runner, 0);
    const std::string ready = gate.read(runner).value_or("");
    ASSERT_NE(ready.find("StageSelectLayer"), std::string::npos) << ready << readFile(path("err.txt"));
    const std::string window = runnerWindow();
    ASSERT_FALSE(window.empty()) << "no window appeared; " << readFile(path("err.txt"));
    // The first window: the path line below stage 1 is hidden.
    EXPECT_NE(ready.find("tag=106 visible=0"), std::string::npos);
    // Ten notches away from the user over the list: the stages above come down.
    std::system(("xdotool mousemove --window " + window + " 240 500 click --repeat 10 --delay 30 4").c_str());
    ASSERT_TRUE(turned.read(runner)) << readFile(path("err.txt"));
    ASSERT_EQ(finish(runner, 120), 0) << readFile(path("err.txt"));
    const std::string wheeled = readFile(path("wheeled.txt"));
    EXPECT_NE(wheeled.find("StageSelectLayer"), std::string::npos) << wheeled;
    // The window moved on past stage 1's rows.
    EXPECT_NE(wheeled.find("tag=106 visible=1"), std::string::npos) << wheeled;
}

// How the 480 x 800 design sits in a window of that size: centred, as large
// as fits.
struct Fit {
    float scale = 1;
    float left = 0;
    float top = 0;
};

Fit fitFor(int width, int height) {
    Fit fit;
    fit.scale = std::min(static_cast<float>(width) / 480.0f, static_cast<float>(height) / 800.0f);
    fit.left = std::floor((static_cast<float>(width) - std::round(480.0f * fit.scale)) / 2);
    fit.top = std::floor((static_cast<float>(height) - std::round(800.0f * fit.scale)) / 2);
    return fit;
}

// The share of the design's picture (sampled) found where the fit puts it
// in the window, and whether everything outside the fit is black.
struct FitAgreement {
    double matching = 0;
    bool barsBlack = true;
};

FitAgreement compareFit(const WindowPicture& window, const engine::Image& design) {
    const Fit fit = fitFor(window.width, window.height);
    FitAgreement result;
    int checked = 0;
    int matching = 0;
    for (int y = 2; y < kShotHeight - 2; y += 6) {
        for (int x = 2; x < kShotWidth - 2; x += 6) {
            const std::uint8_t* want = &design.getPixels()[(static_cast<std::size_t>(y) * kShotWidth + x) * 4];
            const int wx = static_cast<int>(fit.left + (static_cast<float>(x) + 0.5f) * fit.scale);
            const int wy = static_cast<int>(fit.top + (static_cast<float>(y) + 0.5f) * fit.scale);
            if (wx < 0 || wy < 0 || wx >= window.width || wy >= window.height) continue;
            const std::uint32_t got = window.at(wx, wy);
            ++checked;
            const int dr = std::abs(static_cast<int>(got >> 16 & 0xFF) - want[0]);
            const int dg = std::abs(static_cast<int>(got >> 8 & 0xFF) - want[1]);
            const int db = std::abs(static_cast<int>(got & 0xFF) - want[2]);
            if (dr <= 40 && dg <= 40 && db <= 40) ++matching;
        }
    }
    result.matching = checked == 0 ? 0 : static_cast<double>(matching) / checked;
    const int boxRight = static_cast<int>(fit.left + std::round(480.0f * fit.scale));
    const int boxBottom = static_cast<int>(fit.top + std::round(800.0f * fit.scale));
    for (int y = 0; y < window.height; y += 3) {
        for (int x = 0; x < window.width; x += 3) {
            const bool inBox = x >= fit.left - 1 && x <= boxRight && y >= fit.top - 1 && y <= boxBottom;
            if (!inBox && window.at(x, y) != 0) result.barsBlack = false;
        }
    }
    return result;
}

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// The cells of the puzzle without a given digit, from a scene dump.
std::vector<std::pair<int, int>> emptyCells(const std::string& dump) {
    std::vector<std::pair<int, int>> cells;
    const game::BoardGeometry board = game::BoardGeometry::fromFrame(240, 425, 452, 452);
    const std::vector<DumpedSprite> sprites = spritesOf(dump);
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const game::BoardPoint c = board.cellCentre(column, row);
            bool given = false;
            for (const DumpedSprite& s : sprites) {
                given = given ||
                        (s.image.rfind("ingame/num_b", 0) == 0 && std::abs(c.x - s.x) < 1 && std::abs(c.y - s.y) < 1);
            }
            if (!given) cells.emplace_back(column, row);
        }
    }
    return cells;
}

// The digit the player entered in a cell (its picture), from a scene dump;
// empty when there is none.
std::string enteredDigitAt(const std::string& dump, game::BoardPoint centre) {
    for (const DumpedSprite& s : spritesOf(dump)) {
        if (s.image.rfind("ingame/num", 0) != 0 || s.image.rfind("ingame/num_b", 0) == 0 || !s.visible) continue;
        if (std::abs(s.x - centre.x) < 1 && std::abs(s.y - centre.y) < 1) return s.image;
    }
    return {};
}

TEST_F(WindowRunnerTest, AResizedWindowShowsTheWholeBoardAndAClickAndAKeyEnterADigitInThatCell) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (scripts/install-deps.sh)";
    // The scene is dumped every quarter second until the test closes the window
    // (ten minutes at most, however slowly the test gets on).
    std::string script =
        "frames 1\ndump " + path("ready.txt").string() + "\nshot " + path("design.png").string() + "\n";
    for (int i = 0; i < 2400; ++i) script += "wait 0.25\ndump " + path("live.txt").string() + "\n";
    // The fit is checked on the accelerated renderer, whose scaling samples
    // as the headless shot does; the software renderer (the choice on a
    // software rasteriser) scales pictures by nearest pixels, which at small
    // sizes moves more sample points than the comparison allows.
    ::setenv("SUDOKU_RENDERER", "accelerated", 1);
    const pid_t runner = start(script, {"--play", "10", "1", "--audio-log", path("audio.txt").string()});
    ::unsetenv("SUDOKU_RENDERER");
    ASSERT_GT(runner, 0);
    // The picture is whole once the first dump after it is there.
    for (int i = 0; i < 2400 && !fs::exists(path("live.txt")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string window = runnerWindow();
    ASSERT_FALSE(window.empty()) << "no window appeared; " << readFile(path("err.txt"));
    const std::optional<engine::Image> design = engine::Image::loadFromFile(path("design.png").string());
    ASSERT_TRUE(design) << readFile(path("err.txt"));
    const std::vector<std::pair<int, int>> empty = emptyCells(readFile(path("ready.txt")));
    ASSERT_GE(empty.size(), 2u);

    // Each size gets its own empty cell and digit.
    const std::pair<int, int> sizes[] = {{1000, 700}, {300, 900}};
    // Resizes the window (at the screen's corner, so all of it is on the
    // screen and can be read) and waits until it is drawn at the new size and,
    // with a design picture, until that shows where the fit puts it.
    const auto resize = [&](int width, int height, const engine::Image* expected) {
        std::system(("xdotool windowsize " + window + " " + std::to_string(width) + " " + std::to_string(height) +
                     " windowmove " + window + " 0 0")
                        .c_str());
        std::optional<WindowPicture> picture;
        for (int i = 0; i < 1200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            picture = captureWindow(std::stoul(window));
            if (!picture || picture->width != width || picture->height != height) continue;
            if (expected == nullptr) break;
            const FitAgreement agreement = compareFit(*picture, *expected);
            if (agreement.matching >= 0.9 && agreement.barsBlack) break;
        }
        return picture;
    };

    // First the pictures, while the scene is still the one the design shot shows.
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const std::optional<WindowPicture> picture = resize(width, height, &*design);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width, width);
        ASSERT_EQ(picture->height, height);
        const std::string name = "window_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        savePicture(*picture, path(name));
        if (const char* keep = std::getenv("SUDOKU_KEEP_SHOTS")) savePicture(*picture, fs::path(keep) / name);
        const FitAgreement agreement = compareFit(*picture, *design);
        EXPECT_GE(agreement.matching, 0.9) << "the design is not where the fit puts it";
        EXPECT_TRUE(agreement.barsBlack) << "something is drawn outside the design's box";
    }

    // Then play at each size: its own empty cell and digit.
    std::size_t cursorSounds = 0;
    for (std::size_t round = 0; round < std::size(sizes); ++round) {
        const auto [width, height] = sizes[round];
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const game::BoardPoint target =
            game::BoardGeometry::fromFrame(240, 425, 452, 452).cellCentre(empty[round].first, empty[round].second);
        const std::string digit = std::to_string(4 + round);
        const std::optional<WindowPicture> resized = resize(width, height, nullptr);
        ASSERT_TRUE(resized && resized->width == width && resized->height == height);

        // A click on a bar touches nothing; one on the empty cell selects it.
        const Fit fit = fitFor(width, height);
        const auto click = [&](float x, float y) {
            std::system(("xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(x)) + " " +
                         std::to_string(static_cast<int>(y)) + " click 1")
                            .c_str());
        };
        if (fit.left > 2) click(fit.left / 2, static_cast<float>(height) / 2);
        if (fit.top > 2) click(static_cast<float>(width) / 2, fit.top / 2);
        click(fit.left + target.x * fit.scale, fit.top + (800.0f - target.y) * fit.scale);
        ++cursorSounds;
        for (int i = 0; i < 1200 && countOf(readFile(path("audio.txt")), "effect sound/cursor.ogg") < cursorSounds;
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(countOf(readFile(path("audio.txt")), "effect sound/cursor.ogg"), cursorSounds)
            << readFile(path("audio.txt"));

        // A key enters its digit in the cell clicked.
        std::system(("xdotool key " + digit).c_str());
        std::string entered;
        for (int i = 0; i < 1200 && entered.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            entered = enteredDigitAt(readFile(path("live.txt")), target);
        }
        EXPECT_EQ(entered, "ingame/num" + digit + ".png")
            << "cell " << empty[round].first << "," << empty[round].second;
        if (const char* keep = std::getenv("SUDOKU_KEEP_SHOTS")) {
            if (const std::optional<WindowPicture> after = captureWindow(std::stoul(window))) {
                savePicture(*after, fs::path(keep) /
                                        ("entered_" + std::to_string(width) + "x" + std::to_string(height) + ".png"));
            }
        }
    }
    closeWindow(window);
    EXPECT_EQ(finish(runner, 60), 0) << readFile(path("err.txt"));
}

// The box of the first label of a scene dump whose text starts so, in design
// points (origin bottom left).
struct DesignBox {
    float x = 0, y = 0, width = 0, height = 0;
};
std::optional<DesignBox> labelBox(const std::string& dump, const std::string& textStart) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Label text=\"" + textStart) == std::string::npos) continue;
        DesignBox box;
        const std::size_t world = line.find(" world=");
        const std::size_t size = line.find(" size=");
        if (world == std::string::npos || size == std::string::npos) return std::nullopt;
        float cx = 0, cy = 0;
        if (std::sscanf(line.c_str() + world, " world=%f,%f", &cx, &cy) != 2 ||
            std::sscanf(line.c_str() + size, " size=%f,%f", &box.width, &box.height) != 2) {
            return std::nullopt;
        }
        box.x = cx - box.width / 2;  // labels are anchored at their centre
        box.y = cy - box.height / 2;
        return box;
    }
    return std::nullopt;
}

// The share of dark pixels (text ink) in a part of a picture given in design
// points: `pixelAt(x, y)` reads the picture at design point x, y (top-left origin).
template <class PixelAt>
double inkIn(const DesignBox& box, float left, float right, float pixelsPerPoint, PixelAt pixelAt) {
    int dark = 0;
    int all = 0;
    const float step = 1.0f / std::max(1.0f, pixelsPerPoint);
    for (float y = 800.0f - (box.y + box.height); y < 800.0f - box.y; y += step) {
        for (float x = left; x < right; x += step) {
            const std::uint32_t p = pixelAt(x, y);
            const int luminance = (static_cast<int>(p >> 16 & 0xFF) * 3 + static_cast<int>(p >> 8 & 0xFF) * 6 +
                                   static_cast<int>(p & 0xFF)) /
                                  10;
            dark += luminance < 110;
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(dark) / all;
}

struct Question {
    const char* name;
    const char* steps;  // from the main menu with its gift taken
    const char* text;
};

class WholeTextTest : public WindowRunnerTest, public ::testing::WithParamInterface<Question> {};

TEST_P(WholeTextTest, TheQuestionShowsItsWholeTextAtEveryScale) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (scripts/install-deps.sh)";
    // Today's gift taken (on the real clock, as the window runs), so that the
    // menu opens without it; a game in progress, so that Easy asks whether to
    // continue it.
    ASSERT_EQ(run("wait 3\ntap 240 284\nwait 0.5\n", {"--headless"}), 0) << readFile(path("err.txt"));
    std::string play = "frames 2\n";
    for (const char* move : {"right", "down", "right", "down"}) play += std::string("key ") + move + "\nkey 5\nframes 2\n";
    ASSERT_EQ(run(play, {"--headless", "--play", "10", "1"}), 0) << readFile(path("err.txt"));
    const Question& q = GetParam();
    // 0.5 opens the smallest window, 240 x 400; 2 is fitted to the test's screen.
    for (const float scale : {0.5f, 1.0f, 1.5f, 2.0f}) {
        {
            const std::string name = std::string(q.name) + "_" + std::to_string(scale).substr(0, 3);
            SCOPED_TRACE(name);
            // A busy machine may still show the splash when the script's
            // taps begin: the run is made again until the question was up.
            std::optional<DesignBox> box;
            std::optional<engine::Image> design;
            std::optional<WindowPicture> picture;
            std::string ready;
            for (int attempt = 0; attempt < 3 && !box; ++attempt) {
                // The run stops at its second dump, no frame after the first,
                // so the window holds the picture the first one describes
                // while the test looks the window up and captures it.
                const runner_harness::DumpGate shown(path("ready.fifo"));
                const runner_harness::DumpGate captured(path("captured.fifo"));
                const pid_t runner = start(std::string("wait 3\n") + q.steps + "wait 1\nshot " +
                                               path("design.png").string() + "\ndump " + shown.path().string() +
                                               "\ndump " + captured.path().string() + "\n",
                                           {"--scale", std::to_string(scale)});
                ASSERT_GT(runner, 0);
                ready = shown.read(runner).value_or("");
                box = labelBox(ready, q.text);
                if (box) {
                    const std::string window = runnerWindow();
                    ASSERT_FALSE(window.empty()) << readFile(path("err.txt"));
                    design = engine::Image::loadFromFile(path("design.png").string());
                    picture = captureWindow(std::stoul(window));
                }
                EXPECT_TRUE(captured.read(runner)) << readFile(path("err.txt"));
                EXPECT_EQ(finish(runner, 30), 0) << readFile(path("err.txt"));
            }
            ASSERT_TRUE(box && design && picture) << ready;
            savePicture(*picture, path(name + ".png"));
            if (const char* keep = std::getenv("SUDOKU_KEEP_SHOTS")) {
                savePicture(*picture, fs::path(keep) / (name + ".png"));
            }

            // Strip by strip across the text, the window shows the ink the
            // design picture has there: no word is cut off.
            const Fit fit = fitFor(picture->width, picture->height);
            const auto inWindow = [&](float x, float y) {
                const int wx = std::clamp(static_cast<int>(fit.left + x * fit.scale), 0, picture->width - 1);
                const int wy = std::clamp(static_cast<int>(fit.top + y * fit.scale), 0, picture->height - 1);
                return picture->at(wx, wy);
            };
            const auto inDesign = [&](float x, float y) {
                const int dx = std::clamp(static_cast<int>(x), 0, kShotWidth - 1);
                const int dy = std::clamp(static_cast<int>(y), 0, kShotHeight - 1);
                const std::uint8_t* p = &design->getPixels()[(static_cast<std::size_t>(dy) * kShotWidth + dx) * 4];
                return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
            };
            constexpr int kStrips = 8;
            const float strip = box->width / kStrips;
            for (int i = 0; i < kStrips; ++i) {
                const float left = box->x + strip * static_cast<float>(i);
                const double want = inkIn(*box, left, left + strip, 1.0f, inDesign);
                const double got = inkIn(*box, left, left + strip, fit.scale, inWindow);
                if (want > 0.02) {
                    EXPECT_GT(got, want * 0.35) << "strip " << i << " of the text: " << got << " vs " << want;
                }
            }
        }
    }
}

// The exit question (the back key on the main menu) and the resume question
// (Easy with a game in progress).
INSTANTIATE_TEST_SUITE_P(Questions, WholeTextTest,
                         ::testing::Values(Question{"exit", "key back\n", "Are you sure"},
                                           Question{"resume", "tap 123 465\n", "You have a saved"}),
                         [](const ::testing::TestParamInfo<Question>& info) { return std::string(info.param.name); });

TEST_F(WindowRunnerTest, ClosingTheWindowEndsTheRunner) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (scripts/install-deps.sh)";
    // The script would run for a minute; closing the window ends it at once.
    const runner_harness::DumpGate ready(path("ready.fifo"));
    const pid_t runner = start("frames 1\ndump " + ready.path().string() + "\nwait 60\n", {});
    ASSERT_GT(runner, 0);
    ASSERT_TRUE(ready.read(runner)) << readFile(path("err.txt"));
    const std::string window = runnerWindow();
    ASSERT_FALSE(window.empty()) << readFile(path("err.txt"));
    closeWindow(window);
    EXPECT_EQ(finish(runner, 60), 0) << readFile(path("err.txt"));
}

// The key-focus outline, once shown, stays put while nothing moves: frames of a
// still main menu with the outline are no more visited than without it.
TEST_F(WindowRunnerTest, AStillFocusOutlineCostsNoSceneVisits) {
    // The window's own count of scene visits, from its frame statistics.
    const auto visitsOf = [this](const std::string& keys) {
        fs::remove_all(path("data"));
        fs::create_directories(path("data"));
        // The day's gift popup (its hint blinks) is closed first.
        EXPECT_EQ(finish(start("wait 3\ntap 240 284\nwait 1\n" + keys + "wait 5\nquit\n", {}), 60), 0)
            << readFile(path("err.txt"));
        const std::string err = readFile(path("err.txt"));
        const auto stats = err.find("window: ");
        EXPECT_NE(stats, std::string::npos) << err;
        long frames = -1;
        long visited = -1;
        if (stats != std::string::npos) {
            std::sscanf(err.c_str() + stats, "window: %ld frames, %ld scenes visited", &frames, &visited);
        }
        return std::pair{frames, visited};
    };
    ASSERT_EQ(setenv("SUDOKU_FRAME_STATS", "1", 1), 0);
    const auto [framesPlain, visitsPlain] = visitsOf("");
    const auto [framesFocused, visitsFocused] = visitsOf("key tab\nkey right\n");
    unsetenv("SUDOKU_FRAME_STATS");
    ASSERT_GT(framesPlain, 500);
    ASSERT_EQ(framesFocused, framesPlain);
    ASSERT_GT(visitsPlain, 0);
    // The outline's own two moves may cost a few; its still frames (300) none.
    EXPECT_LT(visitsFocused, visitsPlain + 30) << visitsPlain << " without the outline";
    EXPECT_LT(visitsFocused, framesFocused - 200) << "still frames with the outline were visited";
}

}  // namespace
