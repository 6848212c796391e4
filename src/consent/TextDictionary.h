#pragma once
// Reads a property list of texts: the <key>/<string> pairs of its first
// <dict>. Outside input: anything malformed ends the reading with the pairs
// read so far; values other than <string> are skipped; the five named XML
// entities and numeric character references are decoded (a reference that is
// not a valid character reads as U+FFFD).
#include <map>
#include <string>
#include <string_view>

namespace consent {

std::map<std::string, std::string> readTextDictionary(std::string_view xml);

}  // namespace consent
