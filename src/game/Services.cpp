/*
 * Gathers the shared data, sound and network instances and the caller's clock into one Services
 * value.
 */
#include "game/Services.h"

#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "shell/hSound.h"

namespace game {

Services servicesWith(PlayClock& clock) {
    return Services{*hDataManager::SharedInstance(), *hSound::SharedInstance(), *SudokuNetwork::ShardeInstance(), clock};
}

}  // namespace game
