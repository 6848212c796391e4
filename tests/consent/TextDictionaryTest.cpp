// The property-list text reader: the terms file's pairs, entities, and
// broken input that ends the reading with what was read.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "consent/TextDictionary.h"

using consent::readTextDictionary;
using Texts = std::map<std::string, std::string>;

// Hands whole documents to readTextDictionary as strings and compares the complete map that comes
// back, so a missing, extra or altered pair fails. The first test covers well-formed input, the
// second a table of damaged inputs, each with the pairs that must survive.
TEST(TextDictionary, ReadsTheKeyStringPairsOfTheFirstDict) {
    const char* xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>agree_content_0</key>\n\t<string>제1조 (목적)</string>\n"
        "\t<key>a&amp;b</key><string>1 &lt; 2 &gt; 0 &quot;q&quot; &apos;s&apos; &#54620; &#xD55C; &unknown; & x</string>\n"
        "\t<key>empty</key><string/>\n"
        "\t<key>number</key><integer>5</integer>\n"
        "\t<key>after</key><string>still read</string>\n"
        "</dict>\n<dict><key>second</key><string>ignored</string></dict></plist>\n";
    // 54620 and 0xD55C are the same character, written once in decimal and once in hex. An unknown
    // entity and a lone & stay as written, and the integer is dropped with its key without
    // stopping the reading.
    EXPECT_EQ(readTextDictionary(xml), (Texts{{"agree_content_0", "제1조 (목적)"},
                                              {"a&b", "1 < 2 > 0 \"q\" 's' 한 한 &unknown; & x"},
                                              {"empty", ""},
                                              {"after", "still read"}}));
}

TEST(TextDictionary, BrokenInputEndsWithWhatWasRead) {
    // A pair counts only once its string is closed, and a second key in a row replaces the first.
    // Character numbers that are zero, a surrogate or above 0x10FFFF become U+FFFD, while the
    // eleven-digit one stays as text. The last input has zero bytes inside, so its length of 39 is
    // given explicitly.
    const std::vector<std::pair<std::string, Texts>> cases{
        {"", {}},
        {"no tags at all", {}},
        {"<plist><array><string>x</string></array></plist>", {}},
        {"<dict><key>a</key><string>1</string><key>b</key><string>never closed", {{"a", "1"}}},
        {"<dict><key>a</key><string>1</string><key>unclosed", {{"a", "1"}}},
        {"<dict><string>value without key</string><key>k</key><string>v</string>", {{"k", "v"}}},
        {"<dict><key>k</key><key>k2</key><string>v</string>", {{"k2", "v"}}},
        {"<dict><key>bad</key><string>&#0; &#xD800; &#x110000; &#99999999999;</string>",
         {{"bad", "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD &#99999999999;"}}},
        {"<dict", {}},
        {"<dict><key>a</key><string>1</string", {}},
        {std::string("<dict><key>a\0b</key><string>z\0</string>", 39),
         {{std::string("a\0b", 3), std::string("z\0", 2)}}},
    };
    for (const auto& [xml, expected] : cases) EXPECT_EQ(readTextDictionary(xml), expected) << xml;
}
