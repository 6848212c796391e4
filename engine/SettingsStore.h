#pragma once
// Key-value settings store (text, bool, int) kept in one file in the writable
// directory. Values are loaded on first use; flush() writes them out (through a
// temporary file and a rename, so the file is never torn). Keys and values may
// hold any characters. A file that does not parse, or is longer than
// kMaxSettingsFileBytes (SettingsFormat.h), yields the defaults.
#include <map>
#include <string>

namespace engine {

class SettingsStore {
public:
    static SettingsStore& getInstance();

    std::string getStringForKey(const std::string& key, const std::string& fallback = "") const;
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;

    void setStringForKey(const std::string& key, const std::string& value);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);

    // False when the file could not be written; the previous file then stays
    // intact. A file that already holds exactly these values is left as it is.
    bool flush();
    // The same for values the game derives again at every start (the device's
    // country and what it implies): into a folder without the file, or over one
    // holding only such values from this process, it is written without waiting
    // for the disk, as a lost file reads as the defaults and the values are
    // derived again. Otherwise (the file holds what was flushed before) as flush().
    bool flushDerived();
    // Forgets the loaded values so that the next access reads the file again
    // (used when the writable directory changes, and by tests for a "restart").
    void reload();

    static constexpr const char* kFileName = "settings.txt";

private:
    SettingsStore() = default;
    void ensureLoaded() const;
    bool write(bool durable);
    mutable bool loaded_ = false;
    // The file on disk was written by flushDerived alone, maybe not on the disk yet.
    bool notSynced_ = false;
    mutable std::map<std::string, std::string> values_;
};

}  // namespace engine
