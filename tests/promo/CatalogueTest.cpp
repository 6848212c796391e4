// The catalogue as plain values: reading the document with every value's type
// checked, the list splitting, the item rules, the cache names, the chance of
// the automatic show and the random icon order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "promo/Catalogue.h"
#include "promo/IconChoice.h"
#include "promo/PictureCache.h"

using namespace promo;

namespace {

// Each platform and each shape has values of its own here, so a reader that picks the wrong key
// returns a visibly different text. The second item leaves out its country lists and its iOS_APPID
// to exercise the defaults.
const char* kGoodCatalogue = R"({
  "DENY_APPID": "com.other.app|com.more.app",
  "RATE": 55,
  "BG_IMG_URL_ROW": "http://cdn/bg_row", "BG_IMG_URL_COL": "http://cdn/bg_col",
  "GOTIT_IMG_URL": "http://cdn/gotit", "ICONBACK_IMG_URL": "http://cdn/back",
  "MORE_IMG_URL": "http://cdn/more", "START_IMG_URL": "http://cdn/start", "X_IMG_URL": "http://cdn/x",
  "PACKAGE": [
    {"AOS_ALLOW_CONTRY_CODE": "KR|JP", "AOS_DENY_CONTRY_CODE": "US", "AOS_PACKAGE": "com.a",
     "IOS_ALLOW_CONTRY_CODE": "all", "IOS_DENY_CONTRY_CODE": "empty", "iOS_APPID": "111", "IMG_URL": "http://cdn/a"},
    {"AOS_PACKAGE": "com.b", "IMG_URL": "http://cdn/b"}
  ]
})";

}  // namespace

TEST(CatalogueRead, ReadsEveryKeyOfThePlatformAndShape) {
    // Between the two reads both the platform and the shape change, so the background must move
    // from bg_row to bg_col and the first identifier from com.a to 111.
    const auto row = readCatalogue(kGoodCatalogue, OS_AOS, SCREEN_ROW);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->denyAppIds, "com.other.app|com.more.app");
    EXPECT_EQ(row->rate, 55);
    EXPECT_EQ(row->etc[ETC_BG], "http://cdn/bg_row");
    EXPECT_EQ(row->etc[ETC_GOTIT], "http://cdn/gotit");
    EXPECT_EQ(row->etc[ETC_X], "http://cdn/x");
    ASSERT_EQ(row->items.size(), 2u);
    EXPECT_EQ(row->items[0].allow, "KR|JP");
    EXPECT_EQ(row->items[0].deny, "US");
    EXPECT_EQ(row->items[0].appId, "com.a");
    EXPECT_EQ(row->items[0].imgUrl, "http://cdn/a");
    // Missing item keys read as "empty".
    EXPECT_EQ(row->items[1].allow, "empty");
    EXPECT_EQ(row->items[1].deny, "empty");

    const auto col = readCatalogue(kGoodCatalogue, OS_IOS, SCREEN_COL);
    ASSERT_TRUE(col);
    EXPECT_EQ(col->etc[ETC_BG], "http://cdn/bg_col");
    EXPECT_EQ(col->items[0].allow, "all");
    EXPECT_EQ(col->items[0].appId, "111");
    // com.b has no iOS_APPID. The item still stays in the list with "empty" as its identifier; its
    // AOS_PACKAGE is not borrowed, and it is left to the item rules to reject it.
    EXPECT_EQ(col->items[1].appId, "empty");
}

TEST(CatalogueRead, TextsThatAreNotOneJsonObjectAreNoCatalogue) {
    // Thousands of unclosed brackets, used alone and inside an object, check that extreme nesting
    // ends in an ordinary refusal and not in a crash or an escaping exception.
    const std::string deep(5000, '[');
    for (const std::string& text :
         {std::string(""), std::string("not json"), std::string("[1,2]"), std::string("\"text\""), std::string("42"),
          std::string("null"), std::string(R"({"RATE": 10)"), std::string(kGoodCatalogue).substr(0, 200),
          std::string(R"({"RATE": 10} trailing)"), deep, "{\"a\":" + deep}) {
        // Only the start of the text is printed, because the nested ones run to thousands of
        // characters.
        EXPECT_FALSE(readCatalogue(text, OS_AOS, SCREEN_ROW)) << text.substr(0, 60);
    }
    // The lower limit of what counts as a catalogue: an object without any keys is accepted, and
    // the values then come from the defaults.
    EXPECT_TRUE(readCatalogue("{}", OS_AOS, SCREEN_ROW));
}

TEST(CatalogueRead, ValuesOfTheWrongTypeReadAsTheirDefaults) {
    struct Case {
        const char* json;
        int rate;
        std::string deny;
        std::string bg;
        std::size_t items;
    };
    // The defaults are a rate of 10, "empty" texts and no items. 30.0 is accepted as a whole
    // number while 10.5 is not. 99999999999 does not fit an int and falls back to 10, but 70000
    // does fit and is limited to 32767, the end of the 16-bit range. In the last case the four
    // elements that are not objects are skipped without losing the valid one.
    const std::vector<Case> cases{
        {R"({"RATE": "10"})", 10, "empty", "empty", 0},
        {R"({"RATE": 10.5})", 10, "empty", "empty", 0},
        {R"({"RATE": 30.0})", 30, "empty", "empty", 0},
        {R"({"RATE": null})", 10, "empty", "empty", 0},
        {R"({"RATE": true})", 10, "empty", "empty", 0},
        {R"({"RATE": [5]})", 10, "empty", "empty", 0},
        {R"({"RATE": 99999999999})", 10, "empty", "empty", 0},
        {R"({"RATE": 70000})", 32767, "empty", "empty", 0},
        {R"({"RATE": -70000})", -32768, "empty", "empty", 0},
        {R"({"DENY_APPID": 5, "BG_IMG_URL_ROW": {"a": 1}})", 10, "empty", "empty", 0},
        {R"({"DENY_APPID": ["com.x"], "BG_IMG_URL_ROW": null})", 10, "empty", "empty", 0},
        {R"({"PACKAGE": "com.x"})", 10, "empty", "empty", 0},
        {R"({"PACKAGE": {"AOS_PACKAGE": "com.x"}})", 10, "empty", "empty", 0},
        {R"({"PACKAGE": [1, "x", null, [], {"AOS_PACKAGE": "com.x"}]})", 10, "empty", "empty", 1},
    };
    for (const Case& c : cases) {
        const auto catalogue = readCatalogue(c.json, OS_AOS, SCREEN_ROW);
        ASSERT_TRUE(catalogue) << c.json;
        EXPECT_EQ(catalogue->rate, c.rate) << c.json;
        EXPECT_EQ(catalogue->denyAppIds, c.deny) << c.json;
        EXPECT_EQ(catalogue->etc[ETC_BG], c.bg) << c.json;
        EXPECT_EQ(catalogue->items.size(), c.items) << c.json;
    }
    // Wrong types inside an item do not remove it: each bad field reads as "empty" on its own and
    // the item still counts.
    const auto mixed = readCatalogue(
        R"({"PACKAGE": [{"AOS_PACKAGE": 12, "IMG_URL": ["u"], "AOS_ALLOW_CONTRY_CODE": false}]})", OS_AOS, SCREEN_ROW);
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->items.size(), 1u);
    EXPECT_EQ(mixed->items[0].appId, "empty");
    EXPECT_EQ(mixed->items[0].imgUrl, "empty");
    EXPECT_EQ(mixed->items[0].allow, "empty");
}

TEST(CatalogueRules, SplitKeepsInnerEmptyPiecesAndDropsATrailingOne) {
    // Only one empty piece at the very end is dropped. "||" cuts into three empty pieces and keeps
    // two, "|" keeps one of two, and the empty text has a single empty piece, which leaves
    // nothing.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"", {}},      {"a", {"a"}},      {"a|b", {"a", "b"}}, {"a||b", {"a", "", "b"}},
        {"a|", {"a"}}, {"|a", {"", "a"}}, {"|", {""}},         {"||", {"", ""}},
    };
    for (const auto& [text, pieces] : cases) {
        // The entry already present shows that splitPieces appends to the vector and does not
        // clear it.
        std::vector<std::string> out{"kept"};
        splitPieces(out, text, '|');
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), pieces.begin(), pieces.end());
        EXPECT_EQ(out, expected) << text;
    }
}

TEST(CatalogueRules, DenyListWithholdsTheCatalogueFromANamedApp) {
    EXPECT_TRUE(deniesApp("com.other|COM.Velmora.Sudoku", "com.velmora.sudoku"));
    EXPECT_TRUE(deniesApp("com.velmora.sudoku", "com.velmora.sudoku"));
    // A piece must match the whole identifier: neither a longer name nor a mere prefix of this
    // app's name denies it.
    EXPECT_FALSE(deniesApp("com.velmora.sudoku2|com.other", "com.velmora.sudoku"));
    EXPECT_FALSE(deniesApp("com.velmora", "com.velmora.sudoku"));
    EXPECT_FALSE(deniesApp("empty", "com.velmora.sudoku"));
    // "empty" stands for having no list, so it must not match even an app whose identifier is that
    // very word. The empty text likewise matches nothing.
    EXPECT_FALSE(deniesApp("EMPTY", "empty"));
    EXPECT_FALSE(deniesApp("", ""));
}

TEST(CatalogueRules, ItemsAreKeptForTheirCountries) {
    const std::string own = "com.velmora.sudoku";
    struct Case {
        CatalogueItem item;
        std::string country;
        bool kept;
    };
    // KR stands in both lists on purpose. The cases expect it to be kept, which shows that the
    // deny list is not consulted once the allow list names countries.
    const CatalogueItem krJp{"KR|JP", "KR", "com.a", "http://cdn/a"};
    // An allow list of "all" hands the decision to the deny list. The cases below expect an empty
    // country to be refused here, though it is not US: while a deny list names countries, an
    // unknown country does not pass.
    const CatalogueItem allButUs{"all", "US", "com.b", "http://cdn/b"};
    const CatalogueItem open{"empty", "", "com.c", "http://cdn/c"};
    const std::vector<Case> cases{
        // An allow list decides alone; two letters are compared, case ignored.
        {krJp, "kr", true},
        {krJp, "KR", true},
        {krJp, "KRx", true},
        {krJp, "jp", true},
        {krJp, "us", false},
        {krJp, "K", false},
        {krJp, "", false},
        // With an open allow list the deny list is consulted.
        {allButUs, "US", false},
        {allButUs, "us-x", false},
        {allButUs, "DE", true},
        {allButUs, "", false},
        // Both lists open: every country, also none.
        {open, "", true},
        {open, "DE", true},
        {{"ALL", "Empty", "com.c", "u"}, "", true},
        // An identifier and a picture are required; this app is never promoted.
        {{"all", "empty", "empty", "u"}, "DE", false},
        {{"all", "empty", "", "u"}, "DE", false},
        {{"all", "empty", "com.c", "EMPTY"}, "DE", false},
        {{"all", "empty", "COM.Velmora.SUDOKU", "u"}, "DE", false},
        {{"all", "empty", "com.velmora.sudoku.pro", "u"}, "DE", true},
        // Empty pieces and short pieces never match a real country.
        {{"|KR|", "empty", "com.d", "u"}, "KR", true},
        {{"|", "empty", "com.d", "u"}, "KR", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keepItem(c.item, own, c.country), c.kept)
            << c.item.allow << " / " << c.item.deny << " / " << c.item.appId << " in '" << c.country << "'";
    }
}

TEST(PictureCacheName, NoAddressLeavesTheFolderOrNamesAGameFile) {
    // Addresses that try to climb out of the folder, take the name of a game file or leave no
    // usable last part. The one with a zero byte passes its length of 14 explicitly, since a
    // string built from the bare literal would end before that byte.
    const std::vector<std::string> hostile{"",
                                           "/",
                                           "http://cdn/",
                                           "http://cdn/..",
                                           "http://cdn/.",
                                           "..",
                                           "http://cdn/../../etc/passwd",
                                           "http://cdn/GameSaveFile.plist",
                                           "http://cdn/save_1.plist",
                                           "save_1.plist",
                                           "undoData.dat",
                                           "settings.txt",
                                           "http://cdn/a\\..\\..\\b",
                                           "http://cdn/%2e%2e",
                                           std::string("http://cdn/a\0b", 14),
                                           "http://cdn/" + std::string(300, 'x') + ".png"};
    // Collects every name to prove that no two of these addresses share one, although several have
    // the same last part, such as "save_1.plist" with and without a host.
    std::set<std::string> names;
    for (const std::string& address : hostile) {
        const std::string name = pictureCacheName(address);
        EXPECT_EQ(name.find('/'), std::string::npos) << address;
        EXPECT_EQ(name.find('\\'), std::string::npos) << address;
        EXPECT_EQ(name.find('\0'), std::string::npos) << address;
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        // A leading dot is refused altogether, which is stricter than the two comparisons above.
        EXPECT_NE(name.front(), '.') << address;
        // The address with 300 letters exercises this limit of 65 characters, so a long last part
        // has to be shortened.
        EXPECT_LE(name.size(), 16u + 1u + 48u) << address;
        for (const char* game : {"GameSaveFile.plist", "save_1.plist", "undoData.dat", "settings.txt"}) {
            EXPECT_NE(name, game);
        }
        EXPECT_TRUE(names.insert(name).second) << "shared name for " << address;
    }
    // rfind with position 0 tests for a prefix. Both spellings of the base folder, with and
    // without the closing slash, must lead to the same cache folder with a single slash between
    // the parts.
    EXPECT_EQ(pictureCachePath("/data/w/", "http://cdn/x.png").rfind("/data/w/more_cache/", 0), 0u);
    EXPECT_EQ(pictureCachePath("/data/w", "http://cdn/x.png").rfind("/data/w/more_cache/", 0), 0u);
}

TEST(PictureCacheName, TheSameAddressAlwaysHasTheSameNameAndOthersDiffer) {
    EXPECT_EQ(pictureCacheName("http://cdn/icon/a.webp"), pictureCacheName("http://cdn/icon/a.webp"));
    // The last parts are equal here, so the name has to depend on the whole address; otherwise one
    // picture would replace the other in the cache.
    EXPECT_NE(pictureCacheName("http://cdn/one/a.webp"), pictureCacheName("http://cdn/two/a.webp"));
    // Readable: the name ends in the address's last part, extension included.
    const std::string name = pictureCacheName("http://cdn/icon/puzzle_icon.webp");
    EXPECT_EQ(name.substr(name.size() - 16), "puzzle_icon.webp");
    // When a long last part is shortened, its end must survive, because the extension stands
    // there.
    const std::string longName = pictureCacheName("http://cdn/" + std::string(100, 'a') + ".png");
    EXPECT_EQ(longName.substr(longName.size() - 4), ".png");
}

TEST(IconChoiceRules, TheAutomaticShowFollowsTheRate) {
    struct Case {
        bool noAuto, ready;
        int rate, draw;
        bool shown;
    };
    // The draw counts modulo 100 and the icons show when the remainder is below the rate. With
    // rate 10, a draw of 109 leaves 9 and shows, while 110 leaves 10 and does not. A rate of zero
    // or less never shows, and one of 100 or more shows on any draw. noAuto, or a catalogue that
    // is not ready, overrules even rate 100.
    const std::vector<Case> cases{
        {false, true, 0, 0, false},    {false, true, 100, 99, true},   {false, true, 100, 12345, true},
        {false, true, 10, 9, true},    {false, true, 10, 10, false},   {false, true, 10, 109, true},
        {false, true, 10, 110, false}, {true, true, 100, 0, false},    {false, false, 100, 0, false},
        {false, true, -5, 0, false},   {false, true, 32767, 99, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autoShowAnswer(c.noAuto, c.ready, c.rate, c.draw), c.shown)
            << c.noAuto << c.ready << " rate " << c.rate << " draw " << c.draw;
    }
}

TEST(IconChoiceRules, RandomOrderTakesTheDrawnIndexOfThoseLeft) {
    std::vector<int> draws{1, 0, 5, 7};
    std::size_t next = 0;
    // The list holds four draws for four places, so the order may use at most one draw per place.
    const auto order = randomOrder(4, [&] { return draws[next++]; });
    // Left {0,1,2,3}: take 1 -> {0,2,3}: take 0 -> {2,3}: 5%2=1 take 3 -> {2}: take 2.
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 0, 3, 2}));
    EXPECT_TRUE(randomOrder(0, [] { return 0; }).empty());

    // Whatever the draws, every index comes once.
    unsigned seed = 7;
    // A fixed seed repeats the same sequence in every run. Unsigned arithmetic wraps without
    // undefined behaviour, and the shift leaves 31 bits, so the draw is never negative as an int.
    const auto many = randomOrder(40, [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 1) & 0x7fffffff);
    });
    // Forty different values in the set mean that no index was repeated.
    EXPECT_EQ(std::set<std::size_t>(many.begin(), many.end()).size(), 40u);
}

TEST(IconChoiceRules, TheShownChoiceIsAllThatFitOrTheFirstOfARandomOrderSorted) {
    // With no more items than places there is nothing to choose, so the indexes come back in their
    // natural order. The next line checks the limit itself, 12 items for 12 places.
    EXPECT_EQ(shownChoice(3, 12, [] { return 0; }), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(shownChoice(12, 12, [] { return 0; }).size(), 12u);
    // Five draws are enough even if the whole order is drawn before it is cut. The first three
    // picks are 4, 0 and 3, and sorting returns them as 0, 3, 4.
    std::vector<int> draws{4, 0, 2, 9, 9};
    std::size_t next = 0;
    // Left {0..4}: take 4 -> take 0 -> {1,2,3}: take 3 -> {1,2}: 9%2=1 take 2 -> {1}.
    EXPECT_EQ(shownChoice(5, 3, [&] { return draws[next++]; }), (std::vector<std::size_t>{0, 3, 4}));
}

namespace {

// One folder to be trimmed. The numbers in kept and left are positions in sizes, and position i
// becomes the file "f" followed by i.
struct TrimCase {
    const char* name;
    std::vector<std::uintmax_t> sizes;  // oldest first
    std::set<std::size_t> kept;         // in use, never deleted
    std::size_t maxFiles;
    std::uintmax_t maxBytes;
    // The files expected to remain on disk afterwards.
    std::set<std::size_t> left;
};

}  // namespace

// The cache folder's bound: oldest files go first until both the count and
// the bytes fit, never one in use.
TEST(PictureCacheTrim, OldestGoFirstUntilCountAndBytesFit) {
    // In "too many bytes" the total is 110 against 60; deleting the 50 brings it to exactly 60,
    // which fits, so trimming stops there. Files in use cannot be deleted but still count: with
    // the oldest in use and room for two, the next oldest goes instead. When all are in use, the
    // folder stays over both limits.
    const std::vector<TrimCase> cases{
        {"within both", {10, 10, 10}, {}, 3, 30, {0, 1, 2}},
        {"one too many", {10, 10, 10}, {}, 2, 100, {1, 2}},
        {"too many bytes", {50, 10, 10, 40}, {}, 10, 60, {1, 2, 3}},
        {"the oldest in use stays", {10, 10, 10}, {0}, 2, 100, {0, 2}},
        {"all in use", {10, 10, 10}, {0, 1, 2}, 1, 5, {0, 1, 2}},
        {"empty", {}, {}, 0, 0, {}},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps test runs at the same time apart. The cases of one run share the
        // folder, so leftovers are removed before each case.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("trim_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Files written in quick succession could carry equal times, so each gets an explicit one,
        // a second after the file before it and all about an hour in the past.
        const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::set<std::string> keep;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const std::filesystem::path file = folder / ("f" + std::to_string(i));
            // The temporary stream closes at the end of this statement, before the time is set; a
            // later flush would replace that time with the current one.
            std::ofstream(file, std::ios::binary) << std::string(c.sizes[i], 'x');
            std::filesystem::last_write_time(file, start + std::chrono::seconds(i));
            // keep holds full paths, spelled as the folder name given to trimPictureCache followed
            // by the file name.
            if (c.kept.count(i) != 0) keep.insert(file.string());
        }
        // A subfolder must survive and must not count as a file. If it did count, "within both"
        // would have four entries for three places and would lose its oldest file.
        std::filesystem::create_directory(folder / "a folder");
        trimPictureCache(folder.string() + "/", keep, c.maxFiles, c.maxBytes);
        std::set<std::size_t> left;
        // The result is read back from the disk, so the test does not depend on anything
        // trimPictureCache reports.
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            if (std::filesystem::exists(folder / ("f" + std::to_string(i)))) left.insert(i);
        }
        EXPECT_EQ(left, c.left);
        EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
        std::filesystem::remove_all(folder);
    }
}
