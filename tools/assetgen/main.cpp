// assetgen: writes the game's pictures, sounds, font and terms text into a
// content folder, plus manifest.tsv listing them.
//
//   assetgen <content-dir>                       make the whole pack
//   assetgen <content-dir> --sheet <out.png> [filter]   also a contact sheet of the pictures
//                                                       (filter: "title/,popup/" or "-nationflag/")
//   assetgen <content-dir> --preview <dir>              also mock-ups of the screens
#include "ContactSheet.h"
#include "Pack.h"
#include "Preview.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// These words form the second column of the manifest, so whatever reads it depends on their
// spelling. The switch has no default, which lets the compiler warn when a new kind is not
// handled.
const char* kindName(AssetKind k) {
    switch (k) {
    case AssetKind::Image: return "image";
    case AssetKind::Sound: return "sound";
    case AssetKind::Font: return "font";
    case AssetKind::Text: return "text";
    }
    return "?";
}

// Leaves an identical file untouched so that its timestamp stays.
void writeIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // Comparing sizes first avoids reading files that must differ. The error_code versions do not
    // throw; a failed size query returns a value that matches no real size, so the file is
    // written.
    if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes.size()) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return;
    }
    fs::create_directories(path.parent_path());
    // The data goes to a temporary file beside the target and is then renamed over it, so an
    // interrupted run does not leave a half-written asset under the final name.
    const fs::path tmp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

}  // namespace

// Returns 0 on success, 1 if an asset failed and 2 for missing arguments.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: assetgen <content-dir> [--sheet <out.png> [path-prefix]] [--preview <dir>]\n";
        return 2;
    }
    const fs::path outDir = argv[1];
    std::string sheetPath, sheetPrefix, previewDir;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sheet" && i + 1 < argc) {
            sheetPath = argv[++i];
            // The filter is optional: the next argument is taken unless it starts with "--". A
            // filter such as "-nationflag/" has a single dash and is accepted.
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) sheetPrefix = argv[++i];
        } else if (a == "--preview" && i + 1 < argc) {
            previewDir = argv[++i];
        }
    }

    const auto started = std::chrono::steady_clock::now();
    Pack pack;
    addIngame(pack);
    addTitle(pack);
    addSelect(pack);
    addResult(pack);
    addPopup(pack);
    addItems(pack);
    addMulti(pack);
    addFlags(pack);
    addConsent(pack);
    addAgree(pack);
    addEtc(pack);
    addSounds(pack);

    const auto& jobs = pack.jobs();
    // Sized before the threads start, so each worker fills its own element without a lock and the
    // vector is not reallocated meanwhile.
    std::vector<AssetOutput> outputs(jobs.size());
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::string firstError;
    // Between 2 and 16 threads; hardware_concurrency may return 0 when the count is unknown, which
    // gives 2.
    const unsigned workers = std::max(2u, std::min(16u, std::thread::hardware_concurrency()));
    {
        // The jthreads join when this block ends, so outputs and firstError are complete and can
        // be read without the mutex afterwards.
        std::vector<std::jthread> pool;
        for (unsigned w = 0; w < workers; ++w) {
            pool.emplace_back([&] {
                // The atomic increment hands each index to exactly one worker, and a worker that
                // finishes early simply takes the next job.
                for (size_t i = next++; i < jobs.size(); i = next++) {
                    // An exception leaving a thread would end the program, so it is caught for
                    // each job. The other jobs go on, and only the first message recorded is kept.
                    try {
                        outputs[i] = jobs[i].make();
                        writeIfChanged(outDir / jobs[i].path, outputs[i].bytes);
                    } catch (const std::exception& e) {
                        std::lock_guard lock(errorMutex);
                        if (firstError.empty()) firstError = jobs[i].path + ": " + e.what();
                    }
                }
            });
        }
    }
    // Stops before the manifest is written, though assets that succeeded are already on disk.
    if (!firstError.empty()) {
        std::cerr << "assetgen: " << firstError << "\n";
        return 1;
    }

    // Sorts indexes instead of the jobs, so jobs[i] and outputs[i] still belong together. Sorting
    // by path makes the manifest independent of the order of the add calls above.
    std::vector<size_t> order(jobs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return jobs[a].path < jobs[b].path; });
    std::ostringstream manifest;
    manifest << "# assetgen manifest: one asset per line, tab-separated: path kind a b. "
                "kind image: a = width, b = height (pixels). kind sound: a = duration in milliseconds, "
                "b = bytes. kind font, text: a = bytes, b = 0. Paths are relative to this folder.\n";
    for (size_t i : order) {
        const AssetJob& job = jobs[i];
        const AssetOutput& o = outputs[i];
        manifest << job.path << '\t' << kindName(job.kind) << '\t';
        // The meaning of the last two columns depends on the kind and has to agree with the header
        // line above.
        switch (job.kind) {
        case AssetKind::Image: manifest << o.width << '\t' << o.height; break;
        case AssetKind::Sound: manifest << o.durationMs << '\t' << o.bytes.size(); break;
        case AssetKind::Font:
        case AssetKind::Text: manifest << o.bytes.size() << '\t' << 0; break;
        }
        manifest << '\n';
    }
    const std::string text = manifest.str();
    writeIfChanged(outDir / "manifest.tsv", std::vector<uint8_t>(text.begin(), text.end()));

    // Both run after the asset files are written, since they are given the output folder.
    if (!sheetPath.empty()) writeContactSheet(outDir, jobs, sheetPrefix, sheetPath);
    if (!previewDir.empty()) writePreviews(outDir, previewDir);

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu assets in %s (%.2f s, %u threads)\n", jobs.size(), outDir.string().c_str(), secs,
                workers);
    return 0;
}
