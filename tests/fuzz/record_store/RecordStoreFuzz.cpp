// A data folder of record files as the save store finds it at start: the
// input, cut at each byte 0xff, gives the files "save_0.plist" onwards (an
// absent piece leaves its file missing). The store loads everything and reads
// each record the game reads later.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "data/RecordFormat.h"
#include "data/SaveKind.h"
#include "data/hDataManager.h"

namespace {

namespace fs = std::filesystem;

// One folder per process, in memory where the machine has /dev/shm.
const fs::path& dataFolder() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("sudoku_record_store_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = dataFolder();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());

    std::string_view rest = fuzz::textOf(data, size);
    for (int kind = 0; kind < kSaveKindCount && !rest.empty(); ++kind) {
        const auto [piece, after] = fuzz::splitOnce(rest);
        std::ofstream(folder / record::fileName(kind), std::ios::binary)
            .write(piece.data(), static_cast<std::streamsize>(piece.size()));
        rest = after;
    }

    hDataManager store(folder.string());
    store.AllDataLoad();
    store.getUuid();
    store.getReward();
    store.loadSaveStage();
    store.Load_StageTime();
    store.stageFileCheck();
    for (const int kind : {SAVE_SELECT_EASY, SAVE_SELECT_NORMAL, SAVE_SELECT_HARD, SAVE_SELECT_MASTER}) {
        store.getSelectClearStage(kind);
    }
    return 0;
}
