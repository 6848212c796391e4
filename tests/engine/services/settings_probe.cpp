// A separate process for the settings tests:
//   engine_settings_probe DIR get KEY          prints the stored text (nothing when absent)
//   engine_settings_probe DIR set KEY VALUE    stores and flushes
#include <iostream>
#include <string>

#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    engine::FileUtils::getInstance().setWritablePath(argv[1]);
    auto& store = engine::SettingsStore::getInstance();
    const std::string command = argv[2];
    if (command == "get") {
        std::cout << store.getStringForKey(argv[3], "");
        return 0;
    }
    if (command == "set" && argc == 5) {
        store.setStringForKey(argv[3], argv[4]);
        return store.flush() ? 0 : 1;
    }
    return 2;
}
