#include "engine/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/FileUtils.h"

// File format: a header line, then one "key=value" line per entry. Backslash,
// newline, carriage return, '=' and '#' are escaped in keys and values ("\\",
// "\n", "\r", "\=", "\#"), so any text round-trips and no entry looks like the
// "#" comment line. Lines that do not parse are skipped.

namespace engine {
namespace {

constexpr const char* kHeader = "# engine settings v1";

std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '=': out += "\\="; break;
            case '#': out += "\\#"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Splits one line at its first unescaped '=' and unescapes both halves; nullopt
// for a line without a separator or with an unknown escape.
std::optional<std::pair<std::string, std::string>> parseLine(const std::string& line) {
    std::string key;
    std::string value;
    bool inValue = false;
    std::string* target = &key;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size()) return std::nullopt;
            switch (line[i]) {
                case '\\': target->push_back('\\'); break;
                case 'n': target->push_back('\n'); break;
                case 'r': target->push_back('\r'); break;
                case '=': target->push_back('='); break;
                case '#': target->push_back('#'); break;
                default: return std::nullopt;
            }
        } else if (c == '=' && !inValue) {
            inValue = true;
            target = &value;
        } else {
            target->push_back(c);
        }
    }
    if (!inValue) return std::nullopt;
    return std::make_pair(std::move(key), std::move(value));
}

std::map<std::string, std::string> parseSettings(const std::string& text) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (auto entry = parseLine(line)) values[std::move(entry->first)] = std::move(entry->second);
    }
    return values;
}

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
    if (const auto text = FileUtils::getInstance().getStringFromFile(settingsPath())) {
        values_ = parseSettings(*text);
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

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

bool SettingsStore::flush() {
    // Load first: flushing before any read must not replace the stored values with nothing.
    ensureLoaded();
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_) text += escape(key) + "=" + escape(value) + "\n";

    const std::string target = settingsPath();
    std::string temp = target + ".XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    temp.assign(pattern.data());
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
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
