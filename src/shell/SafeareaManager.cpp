/*
 * Hands out the one shared scale holder, built by a lambda that can reach the private constructor.
 */
#include "shell/SafeareaManager.h"

#include "engine/Singleton.h"

SafeareaManager* SafeareaManager::getInstance() {
    return engine::Singleton<SafeareaManager>::get([] { return new SafeareaManager(); });
}

void SafeareaManager::ResetForTests() { engine::Singleton<SafeareaManager>::reset(); }
