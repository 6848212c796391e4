#pragma once
// What the desktop's locale says about the player: the device language index
// the game knows and the country, as a phone reports them.
#include <optional>
#include <string>

namespace desktop {

// The device language index for a language code, as the game numbers them:
// 0 English "en", 1 Korean "ko", 2 Japanese "ja", 3 Chinese traditional
// "zh-TW" (also zh-HK, zh-MO, zh-Hant), 4 Spanish "es", 5 Russian "ru",
// 6 Portuguese "pt", 7 German "de", 8 French "fr", 9 Chinese simplified
// "zh-CN" (also "zh", zh-SG, zh-Hans), 10 Italian "it", 11 Thai "th",
// 12 Indonesian "id" (or "in"), 13 Vietnamese "vi", 14 Hindi "hi", 15 Turkish
// "tr". Case and '_' or '-' do not matter; a codeset or modifier
// ("ja_JP.UTF-8@x") is ignored. Nothing for a language the game does not have.
std::optional<int> languageIndexForCode(const std::string& code);
// The same for a POSIX locale name such as "ko_KR.UTF-8"; 0 (English) for "C",
// "POSIX", empty or an unlisted language.
int languageIndexForLocale(const std::string& locale);
// The locale's two-letter country, upper case ("ko_KR.UTF-8" -> "KR"); empty
// when the locale names none.
std::string countryForLocale(const std::string& locale);
// The locale the user runs with: LC_ALL, else LC_MESSAGES, else LANG.
std::string currentLocale();
// The language the user reads, in the order the C library's messages follow:
// the first entry of LANGUAGE (a colon-separated list), else LC_ALL, else
// LC_MESSAGES, else LANG.
std::string currentLanguage();

}  // namespace desktop
