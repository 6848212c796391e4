#pragma once
// What a scene uses beyond the engine: the save store, the sound, the host
// bridge and the play clock, handed to it when it is built. The game's are
// the long-lived services and the application's clock; a test hands in its
// own clock without resetting a global.
class hDataManager;
class hSound;
class PlayClock;
class SudokuNetwork;

namespace shell {

struct Services {
    hDataManager& store;
    hSound& sound;
    SudokuNetwork& bridge;
    PlayClock& clock;
};

// The game's long-lived services (made on first use) with the clock given.
Services servicesWith(PlayClock& clock);

}  // namespace shell
