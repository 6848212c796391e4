#include "game/InProgressSave.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "data/FileGroup.h"
#include "data/RecordFormat.h"
#include "data/SaveKind.h"
#include "game/SudokuData.h"

namespace game {
namespace {

record::FileGroup saveGroup(const std::string& directory) {
    return {directory, kPendingSaveMarkerName, {kBoardFileName, record::fileName(SAVE_STAGE_TIME), kHistoryFileName}};
}

// At most `limit` bytes of a regular file; empty when it is missing or anything else.
std::string readAtMost(const std::string& path, std::size_t limit) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

bool writeInProgress(const std::string& directory, const SavedBoard& board, const History& history, int seconds) {
    const std::string boardText = encodeBoardFile(board);
    const std::string clockText = record::formatInts({seconds});
    const std::string historyBytes = encodeHistoryFile(history);
    // A failure is said once until a save succeeds again (as the records do); each
    // move tries again, so a disk that frees up loses nothing but the moves between.
    static bool failureReported = false;
    if (saveGroup(directory).replace({boardText, clockText, historyBytes})) {
        failureReported = false;
        return true;
    }
    if (!failureReported) {
        failureReported = true;
        std::cerr << "save: cannot write the game in progress in " << directory
                  << "; the game keeps it in memory and writes it again at the next move\n";
    }
    return false;
}

void finishInterruptedSave(const std::string& directory) { saveGroup(directory).finishInterrupted(); }

ResumedGame readInProgress(const std::string& directory, const StageCells& stage) {
    const record::FileGroup group = saveGroup(directory);
    group.finishInterrupted();

    GivenCells given{};
    for (std::size_t i = 0; i < stage.size(); ++i) given[i] = stage[i].state == CELL_GIVEN;
    ResumedGame resumed;
    resumed.board = decodeBoardFile(readAtMost(group.path(kBoardFileName), kBoardFileReadLimit), given);

    // One byte more than the layout tells a long file from an exact one.
    auto history = decodeHistoryFile(readAtMost(group.path(kHistoryFileName), kHistoryFileSize + 1));
    if (history && historyFitsStage(*history, stage) && historyShowsBoard(*history, resumed.board))
        resumed.history = std::move(history);
    return resumed;
}

}  // namespace game
