#include "promo/MoreManager.h"

MoreManager* MoreManager::getInstance()
{
    static MoreManager* instance = new MoreManager();   // lives until the process ends
    return instance;
}
