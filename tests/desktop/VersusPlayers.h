#pragma once
// What the tests of two real runners racing a versus match share: the
// scripts that take a player from the splash to a match and solve its board,
// a started player and what its run left behind.
#include <string>
#include <vector>

#include "RunnerHarness.h"

namespace versus_players {

namespace fs = runner_harness::fs;

// The Multi stage every test match is played on.
inline constexpr int kStage = 5;

// The main menu after the splash, the daily gift taken, then the versus
// button: the waiting notice until the match starts, then the intro until
// the stage arrives.
extern const char* const kToMatch;

// From the board's top-left cell, row by row: every blank cell gets its answer.
std::string solveByKeys();
// Neither player leaves before the other has written its last dump: each
// enters one answer in the cell left of the centre, where a match's selection
// starts (the other hears the count), and waits for the other's.
std::string barrier();

struct Player {
    std::string name;
    int pid = -1;
    fs::path dir;
    fs::path hostLog() const { return dir / "host.txt"; }
    fs::path err() const { return dir / "err.txt"; }
    fs::path out() const { return dir / "out.txt"; }
    fs::path file(const std::string& n) const { return dir / n; }
};

// A headless runner for `name` on its own data folder with the script and
// the extra (room or lobby) options.
Player start(const runner_harness::ScratchDir& scratch, const std::string& name, const std::string& script,
             std::vector<std::string> extra);

// The host log holds the game's doJniMessage with these arguments ("54 0 0").
bool hostLogHas(const Player& p, const std::string& call);
int hostLogCount(const Player& p, const std::string& call);
// The dump shows the image.
bool shows(const fs::path& dump, const std::string& image);

}  // namespace versus_players
