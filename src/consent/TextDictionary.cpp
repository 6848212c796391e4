/*
 * Scans markup for tags without building a tree, and collects texts from the first dict element.
 * readTextDictionary() drives a Cursor that moves forward through the text, holding one pending
 * key until the value after it arrives. Raw text between tags goes through decodeText(), which
 * hands numeric references to characterReference() and their values to appendUtf8().
 */
#include "consent/TextDictionary.h"

#include <cstdint>
#include <optional>

namespace consent {
namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Zero, surrogates and values past the Unicode limit are replaced before the length is chosen,
    // so the branches below see encodable values. For example 0xE9 takes two bytes: 0xC0 | 3 gives
    // 0xC3 and 0x80 | 0x29 gives 0xA9.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// "#123" or "#x7B"; nullopt when it is not a number.
std::optional<std::uint32_t> characterReference(std::string_view name) {
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // Eight digits cannot overflow 32 bits in either base: FFFFFFFF just fits and 99999999 is far
    // below the limit. Whether the value is a valid character is left to appendUtf8().
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Decodes in a single pass and does not look at its own output again, so "&amp;lt;" ends as the
// text "&lt;".
std::string decodeText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const std::size_t end = raw.find(';', i);
        // The limit leaves names of up to 11 characters, enough for "#x" and eight digits, and
        // keeps a stray ampersand from pairing with a distant semicolon.
        if (end == std::string_view::npos || end - i > 12) {
            out += '&';
            continue;
        }
        const std::string_view name = raw.substr(i + 1, end - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (const auto cp = characterReference(name))
            appendUtf8(out, *cp);
        else {
            out += '&';
            continue;
        }
        // The loop's own increment then steps past the semicolon.
        i = end;
    }
    return out;
}

// Returned names and texts are views into the caller's text, so that text must outlive them.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    // Moves past the next tag; its name (without '<', '>' or attributes), or
    // nullopt at the end of the text.
    std::optional<std::string_view> nextTag() {
        for (;;) {
            const std::size_t open = text_.find('<', at_);
            if (open == std::string_view::npos) return std::nullopt;
            const std::size_t close = text_.find('>', open);
            if (close == std::string_view::npos) return std::nullopt;
            at_ = close + 1;
            std::string_view tag = text_.substr(open + 1, close - open - 1);
            if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;  // declarations and comments
            const std::size_t space = tag.find_first_of(" \t\r\n");
            if (space != std::string_view::npos) tag = tag.substr(0, space);
            return tag;
        }
    }

    // The text up to the closing tag, moving past it; nullopt when it is missing.
    std::optional<std::string_view> textUntil(std::string_view closing) {
        const std::size_t end = text_.find(closing, at_);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view inner = text_.substr(at_, end - at_);
        at_ = end + closing.size();
        return inner;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::map<std::string, std::string> readTextDictionary(std::string_view xml) {
    std::map<std::string, std::string> texts;
    Cursor cursor(xml);
    for (;;) {
        const auto tag = cursor.nextTag();
        if (!tag) return texts;
        if (*tag == "dict") break;
    }
    // Empty means no key is waiting, which differs from a key whose text is empty.
    std::optional<std::string> key;
    for (;;) {
        const auto tag = cursor.nextTag();
        if (!tag || *tag == "/dict") return texts;
        if (*tag == "key") {
            const auto inner = cursor.textUntil("</key>");
            if (!inner) return texts;
            key = decodeText(*inner);
        } else if (*tag == "string") {
            const auto inner = cursor.textUntil("</string>");
            if (!inner) return texts;
            // Assignment lets a repeated key take its last value.
            if (key) texts[*key] = decodeText(*inner);
            key.reset();
        } else if (*tag == "string/") {
            if (key) texts[*key] = "";
            key.reset();
        } else {
            // Dropping the key keeps a string nested in, say, an array from being stored under the
            // array's key.
            key.reset();  // a value of another kind
        }
    }
}

}  // namespace consent
