/*
 * Checks the translated notice texts at two levels: the fixed tables that a language index
 * selects, and the list a store loads from them and hands out one message at a time. The table
 * tests call the lookup directly, while the store tests run in a temporary directory. Indexes 0 to
 * 15 pick a language, and an index outside them, such as 16 or -1, gives English. A loaded list
 * holds 11 messages, so message indexes run from 0 to 10.
 */
#include <gtest/gtest.h>

#include "TempStore.h"
#include "bridge/SudokuNetwork.h"
#include "data/NoticeTables.h"

namespace {

struct LanguageCase {
    int index;
    // Compared by address: a case passes only if the lookup returns this very table, not a copy
    // with equal texts.
    const notice::NoticeMessages* table;
    int fontSize;
};

class NoticeLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(NoticeLanguage, IndexSelectsTableAndFontSize) {
    const auto language = notice::noticeLanguageFor(GetParam().index);
    EXPECT_EQ(language.messages, GetParam().table) << "index " << GetParam().index;
    EXPECT_EQ(language.fontSize, GetParam().fontSize) << "index " << GetParam().index;
}

// Korean, Japanese and both Chinese tables use font size 20; the others, Thai and Hindi included,
// use 15. The last three rows lie outside the languages: one past the end, below zero and far
// beyond.
INSTANTIATE_TEST_SUITE_P(
    Indexes, NoticeLanguage,
    ::testing::Values(LanguageCase{0, &notice::strEnglish, 15}, LanguageCase{1, &notice::strKorean, 20},
                      LanguageCase{2, &notice::strJapanese, 20}, LanguageCase{3, &notice::strChineseTW, 20},
                      LanguageCase{4, &notice::strSpanish, 15}, LanguageCase{5, &notice::strRussian, 15},
                      LanguageCase{6, &notice::strPortuguese, 15}, LanguageCase{7, &notice::strGerman, 15},
                      LanguageCase{8, &notice::strFrench, 15}, LanguageCase{9, &notice::strChineseCN, 20},
                      LanguageCase{10, &notice::strItalian, 15}, LanguageCase{11, &notice::strThai, 15},
                      LanguageCase{12, &notice::strIndonesian, 15}, LanguageCase{13, &notice::strVietnamese, 15},
                      LanguageCase{14, &notice::strHindi, 15}, LanguageCase{15, &notice::strTurkish, 15},
                      LanguageCase{16, &notice::strEnglish, 15}, LanguageCase{-1, &notice::strEnglish, 15},
                      LanguageCase{120, &notice::strEnglish, 15}));

// Compares whole strings, so a moved line break or a dropped space fails too. These are samples: a
// text not listed here can change without failing this test.
TEST(NoticeTables, ExactTexts) {
    EXPECT_STREQ(notice::strEnglish[0], "Are you sure you want to close the game?");
    EXPECT_STREQ(notice::strEnglish[9], "Did you enjoy the game ?\nPlease review if you liked the game");
    EXPECT_STREQ(notice::strEnglish[10], "Requires game center login.\nLogin to the game center\n in iPhone settings");
    EXPECT_STREQ(notice::strKorean[7], "★10 개를 획득해 주세요.");
    EXPECT_STREQ(notice::strJapanese[5], "データーがありますが。");
    EXPECT_STREQ(notice::strChineseCN[10], "您必须先登录游戏中心。/n请在iphone中的游戏中心登录。");
    EXPECT_STREQ(notice::strChineseTW[9], "玩得還開心嗎？\n喜歡這個遊戲的話，\n就去幫我們評個分吧！");
    EXPECT_STREQ(notice::strGerman[0], "Bist du sicher, dass du das\n Spiel schließen willst?");
    EXPECT_STREQ(notice::strFrench[7], "★10 besoins d'acquisition.");
    EXPECT_STREQ(notice::strIndonesian[9],
                 "Apakah Anda menikmati permainan ? \nSilahkan lihat jika Anda \nmenyukai permainan ");
    EXPECT_STREQ(notice::strHindi[8], "★30 अधिग्रहण की जरूरत है।");
    EXPECT_STREQ(notice::strTurkish[10],
                 "Game Center'a giriş yapmayı gerektirir. \niPhone ayarlarından Game Center'a \nßgiriş yapınız.");
    EXPECT_STREQ(notice::strThai[0], "คุณต้องการ\nปิดเกมหรือไม่?");
}

// rfind with start position 0 can match only at the front, so it returns 0 for a text with the
// right prefix and npos otherwise.
TEST(NoticeTables, EveryLanguageKeepsTheStarPrefixes) {
    for (int index = 0; index <= 15; ++index) {
        const auto& messages = *notice::noticeLanguageFor(index).messages;
        EXPECT_EQ(std::string(messages[7]).rfind("★10", 0), 0u) << index;
        EXPECT_EQ(std::string(messages[8]).rfind("★30", 0), 0u) << index;
    }
}

// The two lists split the 16 languages at index 9. An empty message 2 is therefore valid data and
// no sign of a failed load.
TEST(NoticeTables, MessageTwoIsEmptyFromSimplifiedChineseOn) {
    for (int index : {9, 10, 11, 12, 13, 14, 15}) EXPECT_STREQ((*notice::noticeLanguageFor(index).messages)[2], "");
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_STRNE((*notice::noticeLanguageFor(index).messages)[2], "") << index;
}

using NoticeStore = TempDirTest;

TEST_F(NoticeStore, LoadTakesTheLanguageFromTheHostBridge) {
    auto* bridge = SudokuNetwork::ShardeInstance();
    const int saved = bridge->m_iLanguage;
    // The language must be set before loadStore, which takes it from the bridge while loading.
    bridge->m_iLanguage = 9;
    auto store = loadStore();
    // The bridge is shared by the whole process, so the old language is put back before the first
    // check; a failing ASSERT leaves the test at once and would skip a later restore.
    bridge->m_iLanguage = saved;

    EXPECT_EQ(store->m_iNoticeFontSize, 20);
    ASSERT_EQ(store->m_noticeList.size(), 11u);
    EXPECT_EQ(store->getNotice(0), "要结束游戏吗？");
    EXPECT_EQ(store->getNotice(2), "");
    EXPECT_EQ(store->getNotice(9), "玩得还开心吗？\n喜欢这个游戏的话，\n就去帮我们评个分吧！");
}

TEST_F(NoticeStore, SpanishAndFallbackToEnglish) {
    hDataManager store(dir_);
    store.Load_NoticeLanguage(4);
    EXPECT_EQ(store.m_iNoticeFontSize, 15);
    EXPECT_EQ(store.getNotice(3), "Reanudar?");
    EXPECT_EQ(store.getNotice(0), "¿Estás seguro de que quiere cerrar el juego?");

    // A second load on the same store, with the first index past the languages.
    store.Load_NoticeLanguage(16);
    EXPECT_EQ(store.m_iNoticeFontSize, 15);
    ASSERT_EQ(store.m_noticeList.size(), 11u);  // replaced, not appended
    EXPECT_EQ(store.getNotice(4), "Try again?");
    EXPECT_EQ(store.getNotice(8), "★30 acquisition needs.");
}

// A bad index gives an empty text instead of an error. Before a load no index is valid; afterwards
// 11 is the first one past the end.
TEST_F(NoticeStore, IndexesOutsideTheTableGiveAnEmptyText) {
    hDataManager store(dir_);
    EXPECT_EQ(store.getNotice(0), "");  // nothing loaded yet
    store.Load_NoticeLanguage(1);
    EXPECT_EQ(store.getNotice(11), "");
    EXPECT_EQ(store.getNotice(-1), "");
    EXPECT_EQ(store.getNotice(6), "이어하시겠습니까 ?");
}

}  // namespace
