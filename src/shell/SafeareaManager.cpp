#include "shell/SafeareaManager.h"

SafeareaManager* SafeareaManager::getInstance()
{
    static SafeareaManager instance;
    return &instance;
}
