#pragma once
// The eleven notice messages of every supported language and the choice of a
// table and font size by the host's language index.
#include <array>

namespace notice {

inline constexpr int kMessageCount = 11;
using NoticeMessages = std::array<const char*, kMessageCount>;

extern const NoticeMessages strEnglish;
extern const NoticeMessages strKorean;
extern const NoticeMessages strJapanese;
extern const NoticeMessages strChineseTW;
extern const NoticeMessages strSpanish;
extern const NoticeMessages strRussian;
extern const NoticeMessages strPortuguese;
extern const NoticeMessages strGerman;
extern const NoticeMessages strFrench;
extern const NoticeMessages strChineseCN;
extern const NoticeMessages strItalian;
extern const NoticeMessages strThai;
extern const NoticeMessages strIndonesian;
extern const NoticeMessages strVietnamese;
extern const NoticeMessages strHindi;
extern const NoticeMessages strTurkish;

struct NoticeLanguage {
    const NoticeMessages* messages;
    int fontSize;
};

// Language index as reported by the host: 1 Korean ... 15 Turkish; any other
// value selects English.
NoticeLanguage noticeLanguageFor(int languageIndex);

}  // namespace notice
