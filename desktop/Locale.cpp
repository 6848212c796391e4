/*
 * Reads the user's language and country from environment variables and turns locale names into a
 * language index and a country code. The current... functions return raw names such as
 * "de_DE.UTF-8"; the parsing functions cut off the codeset and modifier themselves, so callers can
 * pass those names on unchanged.
 */
#include "Locale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace desktop {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An empty variable counts as unset, so the callers go on to their next source.
const char* environment(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::optional<int> languageIndexForCode(const std::string& code) {
    // "ll_CC.codeset@modifier": the language, then the country and script hints.
    const std::string name = lower(code.substr(0, code.find_first_of(".@")));
    const std::string language = name.substr(0, name.find_first_of("_-"));
    // The size check is needed because a bare "en" has no separator, and substr(3) on two
    // characters would throw.
    const std::string rest = name.size() > language.size() ? name.substr(language.size() + 1) : std::string();
    if (language == "zh") {
        // "zh_TW" and "zh-Hant-HK" give 3; plain "zh" and "zh_CN" give 9. This is the one language
        // where the part after the separator matters.
        const bool traditional = rest == "tw" || rest == "hk" || rest == "mo" || rest.find("hant") != std::string::npos;
        return traditional ? 3 : 9;
    }
    static const std::pair<const char*, int> kLanguages[] = {
        {"en", 0},  {"ko", 1},  {"ja", 2},  {"es", 4},  {"ru", 5},  {"pt", 6},  {"de", 7},  {"fr", 8},
        {"it", 10}, {"th", 11}, {"id", 12}, {"in", 12}, {"vi", 13}, {"hi", 14}, {"tr", 15},
    };
    for (const auto& [known, index] : kLanguages) {
        if (language == known) return index;
    }
    return std::nullopt;
}

// An unknown language gets 0, the same as English; call languageIndexForCode to tell the two
// apart.
int languageIndexForLocale(const std::string& locale) { return languageIndexForCode(locale).value_or(0); }

std::string countryForLocale(const std::string& locale) {
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t separator = name.find_first_of("_-");
    if (separator == std::string::npos) return {};
    // The country is the first two-letter part after the language ("zh_Hant_TW" -> "TW").
    std::size_t start = separator + 1;
    // For "zh_Hant_TW" the part "Hant" is skipped for its length and "TW" is returned; "es_419"
    // has no two-letter part and ends up empty.
    while (start < name.size()) {
        const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) != 0 &&
            std::isalpha(static_cast<unsigned char>(part[1])) != 0) {
            std::string country = part;
            for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return country;
        }
        start = end + 1;
    }
    return {};
}

std::string currentLocale() {
    // The order is the precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = environment(variable)) return value;
    }
    return {};
}

std::string currentLanguage() {
    if (const char* list = environment("LANGUAGE")) {
        // LANGUAGE may be a colon-separated list of preferences; "de:en" yields "de". An empty
        // first entry falls through to the locale.
        const std::string first(list, std::string_view(list).find(':') == std::string_view::npos
                                          ? std::string_view(list).size()
                                          : std::string_view(list).find(':'));
        if (!first.empty()) return first;
    }
    return currentLocale();
}

}  // namespace desktop
