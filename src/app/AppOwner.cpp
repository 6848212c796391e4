#include "app/AppOwner.h"

// The application object lands with the engine's application base; until then
// the owner holds nothing.
void createApplication() {}
void destroyApplication() {}
