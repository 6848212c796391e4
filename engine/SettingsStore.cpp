#include "engine/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/SettingsFormat.h"

namespace engine {
namespace {

std::string settingsPath() { return FileUtils::getInstance().getWritablePath() + SettingsStore::kFileName; }

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

void SettingsStore::ensureLoaded() const {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    // One byte past the limit tells a damaged file from a full one; it is left on
    // disk as it is until the next flush replaces it.
    if (const auto text = FileUtils::getInstance().getStringFromFile(settingsPath(), kMaxSettingsFileBytes + 1)) {
        values_ = parseSettingsFile(*text);
    }
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& fallback) const {
    ensureLoaded();
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool fallback) const {
    ensureLoaded();
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    return fallback;
}

int SettingsStore::getIntegerForKey(const std::string& key, int fallback) const {
    ensureLoaded();
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& text = it->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return fallback;
    return value;
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = value;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, std::to_string(value)); }

bool SettingsStore::flush() { return write(true); }

bool SettingsStore::flushDerived() { return write(false); }

bool SettingsStore::write(bool durable) {
    // Load first: flushing before any read must not replace the stored values with nothing.
    ensureLoaded();
    const std::string text = formatSettingsText(values_);
    const std::string target = settingsPath();
    // A file that already says exactly this is not written again (the game
    // flushes at every start, mostly with nothing changed), unless it must now
    // be made sure of.
    const auto onDisk = FileUtils::getInstance().getStringFromFile(target, text.size() + 1);
    if (onDisk == text && (!durable || !notSynced_)) return true;
    const bool sync = durable || (onDisk && !notSynced_);

    std::string temp = target + ".XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    temp.assign(pattern.data());
    const bool written = writeAll(fd, text) && (!sync || ::fsync(fd) == 0);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    notSynced_ = !sync;
    if (!sync) return true;
    // Make the rename itself durable too.
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void SettingsStore::reload() {
    loaded_ = false;
    values_.clear();
}

}  // namespace engine
