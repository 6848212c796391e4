#pragma once
// F1 (or the '?' key) shows the keys and the rules of memos, hints and versus
// over whatever screen is up, in a panel in the game's colours; any key or
// click closes it and does nothing else. The game has no texts of its own
// for these, so they are in English.
#include <string>

namespace desktop {

// Installs the keys that open it (once).
void enableKeysHelp();
// Whether the help shows now.
bool keysHelpShown();

}  // namespace desktop
