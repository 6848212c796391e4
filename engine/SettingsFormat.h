#pragma once
// The text of the settings file: a header line, then one "key=value" line per
// entry. Backslash, newline, carriage return, '=' and '#' are escaped in keys
// and values ("\\", "\n", "\r", "\=", "\#"), so any text round-trips and no
// entry looks like the "#" comment line. Lines that do not parse are skipped.
#include <map>
#include <string>
#include <string_view>

namespace engine {

std::map<std::string, std::string> parseSettingsText(std::string_view text);
std::string formatSettingsText(const std::map<std::string, std::string>& values);

}  // namespace engine
