#pragma once
// Which saved game a start of the puzzle scene resumes: the one the store's
// stage-in-progress record names, and only for that very mode and stage.
class hDataManager;

namespace game {

// The record names a game in progress of this mode and stage.
bool savedGameIs(hDataManager& store, int mode, int stage);

// Before a stage of Easy to Master starts: keeps the saved game when it is this
// one (the scene resumes it) and otherwise deletes its record, so that no other
// stage's files are laid onto this board. Challenge and versus never resume and
// leave a saved game as it is. True when the start resumes.
bool keepSavedGameFor(hDataManager& store, int mode, int stage);

}  // namespace game
