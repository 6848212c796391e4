#include "VersusPlayers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace versus_players {

using namespace runner_harness;

const char* const kToMatch = R"(wait 3
tap 240 284
wait 0.5
tap 360 275
await peer b 120
wait 5
await peer f 120
wait 1.5
)";

namespace {

std::string level() {
    return readFile(fs::path(SUDOKU_CONTENT_DIR) / "Level/Multi" / ("Multi" + std::to_string(kStage)));
}

}  // namespace

// Four lefts and four ups take the selection from the centre, row 4 column 4, to the top-left
// cell, so this must run before anything else moves it. A blank holding 'C' becomes "key 3"; other
// cells are only stepped over.
std::string solveByKeys() {
    const std::string board = level();
    std::string script = "key left\nkey left\nkey left\nkey left\nkey up\nkey up\nkey up\nkey up\n";
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const char c = board.at(static_cast<std::size_t>(row * 9 + col));
            if (c >= 'A' && c <= 'I') script += std::string("key ") + static_cast<char>('1' + (c - 'A')) + "\n";
            if (col < 8) script += "key right\n";
        }
        script += "key down\n";
        // Eight lefts undo the row's eight rights, so the next row starts at column 0.
        for (int col = 0; col < 8; ++col) script += "key left\n";
    }
    return script;
}

std::string barrier() {
    const char cell = level().at(4 * 9 + 3);
    EXPECT_TRUE(cell >= 'A' && cell <= 'I') << "the barrier needs a blank cell there";
    return std::string("key left\nkey ") + static_cast<char>('1' + (cell - 'A')) + "\nawait peer g 120\n";
}

Player start(const ScratchDir& scratch, const std::string& name, const std::string& script,
             std::vector<std::string> extra) {
    Player p;
    p.name = name;
    p.dir = scratch.path(name);
    fs::create_directories(p.dir / "data");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the runner starts.
    std::ofstream(p.dir / "script.txt") << script;
    std::vector<std::string> args = {"--headless",
                                     "--data",
                                     (p.dir / "data").string(),
                                     "--name",
                                     name,
                                     "--country",
                                     name == "Alice" ? "KR" : "US",
                                     "--now",
                                     "1750000000",
                                     "--host-log",
                                     p.hostLog().string(),
                                     "--script",
                                     (p.dir / "script.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    p.pid = startRunner(args, p.out(), p.err());
    return p;
}

int hostLogCount(const Player& p, const std::string& call) {
    int count = 0;
    for (const std::string& line : readLines(p.hostLog())) {
        // The whole line must match, so "54 0 0" does not count "154 0 0".
        if (line == "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V " + call) ++count;
    }
    return count;
}

bool hostLogHas(const Player& p, const std::string& call) { return hostLogCount(p, call) > 0; }

bool shows(const fs::path& dump, const std::string& image) {
    // The trailing space ends the name, so a longer one sharing this beginning does not match.
    return readFile(dump).find("image=" + image + " ") != std::string::npos;
}

}  // namespace versus_players
