#pragma once
// The text of the settings file: a header line, then one "key=value" line per
// entry. Backslash, newline, carriage return, '=' and '#' are escaped in keys
// and values ("\\", "\n", "\r", "\=", "\#"), so any text round-trips and no
// entry looks like the "#" comment line. Lines that do not parse are skipped.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The settings are a few short lines; a file longer than this is damaged (or
// hostile) and is not read past this many bytes plus one.
inline constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;

std::map<std::string, std::string> parseSettingsText(std::string_view text);
// The entries of a whole file's text: none (every default applies) when the
// text is longer than kMaxSettingsFileBytes, as a longer file is damaged.
std::map<std::string, std::string> parseSettingsFile(std::string_view text);
std::string formatSettingsText(const std::map<std::string, std::string>& values);

}  // namespace engine
