// Two runners in their own windows on one X display play a versus match
// through a room on 127.0.0.1, driven only by mouse clicks from xdotool: the
// daily gift, the versus button, then the room's owner fills the board by
// clicking cells and keypad keys. Each window dumps its scene every fifth of
// a second; the test clicks when a dump shows the screen it needs, and clicks
// a menu button again when a dump made after the click shows it did not land,
// so it keeps in step however slowly the two processes run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "RunnerHarness.h"
#include "WindowTools.h"
#include "XServer.h"
#include "game/BoardGeometry.h"

namespace {

namespace fs = std::filesystem;
using runner_harness::readFile;
using runner_harness::readLines;

constexpr int kStage = 5;
// Where each window is put on the 1024 x 1024 screen, side by side.
constexpr int kOwnerLeft = 0;
constexpr int kJoinerLeft = 500;

// Where the screens put their buttons (design coordinates, y upward).
constexpr float kGiftOkX = 240, kGiftOkY = 284;
constexpr float kVersusX = 360, kVersusY = 275;

// The keypad: 1-3 on the top row, three rows of three.
game::BoardPoint keypadKey(int digit) {
    const int k = digit - 1;
    return {static_cast<float>(146 + 95 * (k % 3)), static_cast<float>(147 - 58 * (k / 3))};
}

const game::BoardGeometry& board() {
    static const game::BoardGeometry geometry = game::BoardGeometry::fromFrame(240, 425, 452, 452);
    return geometry;
}

struct BlankCell {
    int column = 0;
    int row = 0;
    int answer = 0;
};

// The blank cells of the Multi level and their answers ('A'-'I' mark a blank
// whose answer is 1-9).
std::vector<BlankCell> blankCells() {
    const std::string level =
        readFile(fs::path(SUDOKU_CONTENT_DIR) / "Level/Multi" / ("Multi" + std::to_string(kStage)));
    std::vector<BlankCell> cells;
    for (int row = 0; row < 9 && level.size() >= 81; ++row) {
        for (int column = 0; column < 9; ++column) {
            const char c = level[static_cast<std::size_t>(row * 9 + column)];
            if (c >= 'A' && c <= 'I') cells.push_back({column, row, c - 'A' + 1});
        }
    }
    return cells;
}

// A runner in a window whose script dumps the scene five times a second for
// ten minutes, to be closed by the test long before.
struct WindowPlayer {
    std::string name;
    fs::path dir;
    int pid = -1;
    std::string window;
    int left = 0;

    fs::path file(const std::string& n) const { return dir / n; }
    // The latest whole dump: the runner rewrites the file while the test reads
    // it, so a read counts once a second one finds the same lines.
    std::string dump() const {
        std::string last = readFile(file("live.txt"));
        for (int i = 0; i < 25; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::string again = readFile(file("live.txt"));
            if (again == last && !again.empty() && again.back() == '\n') return again;
            last = std::move(again);
        }
        return {};
    }
    std::string err() const { return readFile(file("err.txt")); }

    // A dump written after two more rewrites of the file from now: the run has
    // gone through whole frames after anything sent before (xdotool ends once
    // the X server has taken its events). Empty when the run stopped dumping.
    std::string dumpAfterFrames() const {
        std::error_code ec;
        fs::file_time_type last = fs::last_write_time(file("live.txt"), ec);
        for (int rewrites = 0; rewrites < 2;) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            fs::file_time_type now = fs::last_write_time(file("live.txt"), ec);
            while (now == last) {
                if (std::chrono::steady_clock::now() >= until) return {};
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                now = fs::last_write_time(file("live.txt"), ec);
            }
            last = now;
            ++rewrites;
        }
        return dump();
    }
    bool hostLogHas(const std::string& call) const {
        for (const std::string& line : readLines(file("host.txt"))) {
            if (line == "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V " + call) return true;
        }
        return false;
    }

    // A press and a release at a design point, with a pause between so that
    // a slow frame cannot fold them into one.
    std::string clickWords(game::BoardPoint p) const {
        return " mousemove --window " + window + " " + std::to_string(static_cast<int>(p.x)) + " " +
               std::to_string(static_cast<int>(800.0f - p.y)) + " mousedown 1 sleep 0.04 mouseup 1 sleep 0.06";
    }
    void click(float x, float y) const { std::system(("xdotool" + clickWords({x, y})).c_str()); }
    // Clicks until a dump made after the click shows that it landed (a click
    // in a moment the screen does not take it is lost); false after a few tries.
    bool clickUntil(float x, float y, const std::function<bool(const std::string& dump)>& landed) const {
        for (int attempt = 0; attempt < 5; ++attempt) {
            click(x, y);
            if (landed(dumpAfterFrames())) return true;
        }
        return false;
    }
    bool hostLogHasCode(int code) const {
        const std::string prefix =
            "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V " + std::to_string(code) + " ";
        for (const std::string& line : readLines(file("host.txt"))) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    std::optional<window_tools::WindowPicture> capture() const {
        return window_tools::captureWindow(std::stoul(window));
    }
};

bool within(double seconds, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool shows(const std::string& dump, const std::string& image) {
    return dump.find("image=" + image + " ") != std::string::npos;
}

// The match is on: the intro has gone and the versus board is shown.
bool racing(const std::string& dump) {
    return dump.find("MultiLayer") == std::string::npos && shows(dump, "multi/o.png") &&
           dump.find("ResultLayer") == std::string::npos;
}

class VersusWindowTest : public testsupport::WithSuiteXServer<> {
protected:
    void TearDown() override {
        for (WindowPlayer* p : {&owner_, &joiner_}) {
            if (!p->window.empty()) window_tools::closeWindow(p->window);
            if (p->pid > 0) runner_harness::finishRunner(p->pid, 15);
        }
    }

    void start(WindowPlayer& p, const std::string& name, const std::vector<std::string>& room, int left) {
        p.name = name;
        p.left = left;
        p.dir = scratch_.path(name);
        fs::create_directories(p.dir / "data");
        std::string script;
        for (int i = 0; i < 3000; ++i) script += "wait 0.2\ndump " + p.file("live.txt").string() + "\n";
        std::ofstream(p.file("script.txt")) << script;
        std::vector<std::string> args = {"--no-open-links",
                                         "--data",
                                         (p.dir / "data").string(),
                                         "--name",
                                         name,
                                         "--now",
                                         "1750000000",
                                         "--host-log",
                                         p.file("host.txt").string(),
                                         "--script",
                                         p.file("script.txt").string()};
        args.insert(args.end(), room.begin(), room.end());
        p.pid = runner_harness::startRunner(args, p.file("out.txt"), p.file("err.txt"));
    }

    // Finds the player's window (by its process) and puts it at its place.
    void place(WindowPlayer& p) {
        p.window = window_tools::output("timeout 120 xdotool search --all --sync --onlyvisible --pid " +
                                        std::to_string(p.pid) + " --name '^Sudoku$' | head -n 1");
        ASSERT_FALSE(p.window.empty()) << p.name << ": no window appeared; " << p.err();
        std::system(("xdotool windowmove " + p.window + " " + std::to_string(p.left) + " 0").c_str());
    }

    // Both windows as the X server shows them, saved under the name (and, when
    // SUDOKU_KEEP_SHOTS names a folder, kept there to be looked at).
    void captureBoth(const std::string& moment) {
        for (const WindowPlayer* p : {&owner_, &joiner_}) {
            const std::optional<window_tools::WindowPicture> picture = p->capture();
            ASSERT_TRUE(picture) << p->name << " at " << moment;
            EXPECT_EQ(picture->width, 480);
            EXPECT_EQ(picture->height, 800);
            // Something is drawn: not one flat colour.
            bool varied = false;
            for (const std::uint32_t pixel : picture->pixels) varied = varied || pixel != picture->pixels.front();
            EXPECT_TRUE(varied) << p->name << " at " << moment;
            const std::string file = p->name + "_" + moment + ".png";
            window_tools::savePicture(*picture, scratch_.path(file));
            if (const char* keep = std::getenv("SUDOKU_KEEP_SHOTS"))
                window_tools::savePicture(*picture, fs::path(keep) / file);
        }
    }

    runner_harness::ScratchDir scratch_{"versus_window"};
    WindowPlayer owner_;
    WindowPlayer joiner_;
};

int printedPort(const fs::path& out) {
    const std::regex line("versus room: listening on [0-9.]+:([0-9]+)");
    int port = 0;
    within(120, [&] {
        std::smatch m;
        const std::string text = readFile(out);
        if (std::regex_search(text, m, line)) port = std::stoi(m[1]);
        return port > 0;
    });
    return port;
}

TEST_F(VersusWindowTest, TwoWindowsPlayAMatchByMouseClicksAndTheOneWhoCompletesTheBoardWins) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing (scripts/install-deps.sh)";
    const std::vector<BlankCell> blanks = blankCells();
    ASSERT_FALSE(blanks.empty()) << "Multi" << kStage << " has no blank cells";

    start(owner_, "Alice", {"--versus-host", "0", "--versus-stage", std::to_string(kStage), "--country", "KR"},
          kOwnerLeft);
    const int port = printedPort(owner_.file("out.txt"));
    ASSERT_GT(port, 0) << owner_.err();
    start(joiner_, "Bob", {"--versus-join", "127.0.0.1:" + std::to_string(port), "--country", "US"}, kJoinerLeft);
    ASSERT_GT(owner_.pid, 0);
    ASSERT_GT(joiner_.pid, 0);
    // Each takes the daily gift on the main menu and asks for a match. The
    // windows are looked up once their runs have drawn frames: SDL may replace
    // the first window it makes while it sets up the renderer.
    for (WindowPlayer* p : {&owner_, &joiner_}) {
        ASSERT_TRUE(within(120, [&] { return p->dump().find("MainMenu") != std::string::npos; }))
            << p->name << ": no main menu; " << p->err() << p->dump();
        ASSERT_NO_FATAL_FAILURE(place(*p));
    }
    for (WindowPlayer* p : {&owner_, &joiner_}) {
        ASSERT_TRUE(within(120, [&] { return shows(p->dump(), "popup/ok.png"); })) << p->name << ": no daily gift";
        ASSERT_TRUE(p->clickUntil(kGiftOkX, kGiftOkY,
                                  [](const std::string& dump) {
                                      return dump.find("MainMenu") != std::string::npos && !shows(dump, "popup/ok.png");
                                  }))
            << p->name << ": the gift stays";
        // The versus button asks the host for a match (107).
        ASSERT_TRUE(p->clickUntil(kVersusX, kVersusY, [&](const std::string&) { return p->hostLogHasCode(107); }))
            << p->name << ": the versus button was not taken; " << p->dump();
    }

    // The room starts the match; through the intro to the race.
    for (WindowPlayer* p : {&owner_, &joiner_}) {
        ASSERT_TRUE(within(120, [&] { return racing(p->dump()); })) << p->name << ": no race; " << p->dump();
    }
    EXPECT_NE(owner_.dump().find("text=\"Bob\""), std::string::npos) << "the owner sees the joiner's name";
    EXPECT_NE(joiner_.dump().find("text=\"Alice\""), std::string::npos) << "the joiner sees the owner's name";
    ASSERT_NO_FATAL_FAILURE(captureBoth("race"));

    // The owner clicks each blank cell and then its answer on the keypad, a
    // row of the board per xdotool run.
    for (int row = 0; row < 9; ++row) {
        std::string clicks;
        for (const BlankCell& cell : blanks) {
            if (cell.row != row) continue;
            clicks += owner_.clickWords(board().cellCentre(cell.column, cell.row)) +
                      owner_.clickWords(keypadKey(cell.answer));
        }
        if (!clicks.empty()) std::system(("xdotool" + clicks).c_str());
    }

    // The owner completed the board first and won; the joiner lost at once.
    const bool ownerWon = within(120, [&] { return shows(owner_.dump(), "result/win.png"); });
    const bool joinerLost = within(120, [&] { return shows(joiner_.dump(), "result/lose.png"); });
    ASSERT_NO_FATAL_FAILURE(captureBoth("result"));
    EXPECT_TRUE(ownerWon) << owner_.dump();
    EXPECT_TRUE(joinerLost) << joiner_.dump();
    EXPECT_TRUE(owner_.hostLogHas("54 0 0")) << "the owner reported the board completed";
    EXPECT_FALSE(joiner_.hostLogHas("54 0 0"));
    EXPECT_TRUE(within(60, [&] { return owner_.hostLogHas("117 1 0"); })) << "the owner's record counts the win";
    EXPECT_TRUE(within(60, [&] { return joiner_.hostLogHas("117 0 1"); })) << "the joiner's record counts the loss";

    // Closing the windows ends both runners cleanly.
    for (WindowPlayer* p : {&owner_, &joiner_}) {
        window_tools::closeWindow(p->window);
        EXPECT_EQ(runner_harness::finishRunner(p->pid, 60), 0) << p->name << ": " << p->err();
        p->window.clear();
        p->pid = -1;
    }
}

}  // namespace
