/*
 * Converts settings between a sorted map and escaped "key=value" text. Writing escapes both halves
 * of each entry, and reading cuts the text at raw newlines before undoing the escapes line by
 * line, which works because an escaped newline contains no raw one. A bad line costs only its own
 * entry, while text over the size limit gives an empty map.
 */
#include "engine/SettingsFormat.h"

#include <optional>
#include <utility>

namespace engine {
namespace {

// The leading '#' makes the parser skip this line as a comment, so the version in it is not
// checked.
constexpr const char* kHeader = "# engine settings v1";

std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        // The key "a=b" with value "c" is written as a\=b=c, leaving one bare '=' as the
        // separator.
        case '=': out += "\\="; break;
        case '#': out += "\\#"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// Splits one line at its first unescaped '=' and unescapes both halves; nullopt
// for a line without a separator or with an unknown escape.
std::optional<std::pair<std::string, std::string>> parseLine(std::string_view line) {
    std::string key;
    std::string value;
    bool inValue = false;
    std::string* target = &key;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            // Steps on to the escaped character; a backslash at the very end of the line has none,
            // so the line is rejected.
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
            // Only the first bare '=' separates: "a=b=c" gives key "a" and value "b=c".
            inValue = true;
            target = &value;
        } else {
            target->push_back(c);
        }
    }
    if (!inValue) return std::nullopt;
    return std::make_pair(std::move(key), std::move(value));
}

}  // namespace

std::map<std::string, std::string> parseSettingsText(std::string_view text) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a newline; end + 1 then lies past the text and ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        // When a key appears twice, the later line wins.
        if (auto entry = parseLine(line)) values[std::move(entry->first)] = std::move(entry->second);
    }
    return values;
}

std::map<std::string, std::string> parseSettingsFile(std::string_view text) {
    // Text of exactly the limit is still parsed; one byte more discards everything instead of
    // keeping a cut-off part.
    if (text.size() > kMaxSettingsFileBytes) return {};
    return parseSettingsText(text);
}

std::string formatSettingsText(const std::map<std::string, std::string>& values) {
    std::string text = std::string(kHeader) + "\n";
    // The map iterates in key order, so equal settings always produce identical text.
    for (const auto& [key, value] : values) text += escape(key) + "=" + escape(value) + "\n";
    return text;
}

}  // namespace engine
