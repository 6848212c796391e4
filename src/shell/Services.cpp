/*
 * Binds the process-wide store, sound and bridge and the caller's clock by reference, copying
 * none.
 */
#include "shell/Services.h"

#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "shell/hSound.h"

namespace shell {

Services servicesWith(PlayClock& clock) {
    return Services{*hDataManager::SharedInstance(), *hSound::SharedInstance(), *SudokuNetwork::ShardeInstance(), clock};
}

}  // namespace shell
