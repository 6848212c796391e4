/*
 * Maps a language index to the address of one static message table and a font size. No text is
 * copied, and the pointer stays valid for the whole run.
 */
#include "data/NoticeTables.h"

namespace notice {

NoticeLanguage noticeLanguageFor(int languageIndex) {
    // Scripts with wide glyphs (Korean, Japanese, Chinese) read better larger.
    switch (languageIndex) {
    case 1: return {&strKorean, 20};
    case 2: return {&strJapanese, 20};
    case 3: return {&strChineseTW, 20};
    case 4: return {&strSpanish, 15};
    case 5: return {&strRussian, 15};
    case 6: return {&strPortuguese, 15};
    case 7: return {&strGerman, 15};
    case 8: return {&strFrench, 15};
    case 9: return {&strChineseCN, 20};
    case 10: return {&strItalian, 15};
    case 11: return {&strThai, 15};
    case 12: return {&strIndonesian, 15};
    case 13: return {&strVietnamese, 15};
    case 14: return {&strHindi, 15};
    case 15: return {&strTurkish, 15};
    // Zero, negative values and 16 upward land here, so messages is never null.
    default: return {&strEnglish, 15};
    }
}

}  // namespace notice
