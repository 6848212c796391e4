#pragma once
// What the web host does differently from the desktop's: pages open in a new
// tab, and without a lobby a versus request is told in the page that versus
// needs a room.
#include "AnsweringHost.h"

namespace web {

desktop::LinkOpener newTabOpener();

// Puts the page's answers in front of the host service in use; `lobby`: the
// page has a versus lobby, which answers versus requests.
void installPageHost(bool lobby);

}  // namespace web
