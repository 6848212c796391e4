/*
 * Pins how raw host text becomes bridge values: nation codes, zero-terminated byte buffers,
 * opponent names and the joined price string. The nation and price tests are tables, where a row
 * holds one input with its expected results and the parameterized body runs once per row. The
 * functions under test are called directly with text or bytes, so no bridge object or host is set
 * up.
 */
#include "bridge/HostText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Printable ASCII as it is, every other byte as \xNN (test names stay readable).
std::string escaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed, and a byte such as 0xE2 would then be negative and index kHex
        // out of bounds.
        const auto byte = static_cast<unsigned char>(c);
        // The space is escaped too, as \x20, so blanks at either end of a text stay visible.
        if (byte > 0x20 && byte < 0x7F && c != '\\' && c != '"') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out.empty() ? "empty" : out;
}

struct NationRow {
    std::string reported;
    std::string own;
    std::string enemy;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row through it
    // instead of dumping its raw bytes.
    friend void PrintTo(const NationRow& row, std::ostream* os) { *os << escaped(row.reported); }
};

class NationCodes : public ::testing::TestWithParam<NationRow> {};

TEST_P(NationCodes, OwnIsLoweredToTwoLettersEnemyKeptToThreeBytes) {
    EXPECT_EQ(bridge::ownNationFromCode(GetParam().reported), GetParam().own);
    EXPECT_EQ(bridge::enemyNationFromCode(GetParam().reported), GetParam().enemy);
}

// The explicit length 3 keeps the bytes after the embedded zero, where a bare literal would end. A
// leading zero counts as no code and gives "none", while a zero after K leaves "k" and "K".
INSTANTIATE_TEST_SUITE_P(Codes, NationCodes,
                         ::testing::Values(NationRow{"KR", "kr", "KR"}, NationRow{"kr", "kr", "kr"},
                                           NationRow{"Us", "us", "Us"}, NationRow{"", "none", "none"},
                                           NationRow{"DEU", "de", "DEU"}, NationRow{"GERMANY", "ge", "GER"},
                                           NationRow{"1A", "1a", "1A"},
                                           NationRow{std::string("\0KR", 3), "none", "none"},
                                           NationRow{std::string("K\0R", 3), "k", "K"}));

TEST(TextFromBytes, StopsAtTheFirstZeroAndAtTheLimit) {
    EXPECT_EQ(bridge::textFromBytes(bytesOf("abc"), 10), "abc");
    EXPECT_EQ(bridge::textFromBytes(bytesOf("abcdef"), 3), "abc");
    EXPECT_EQ(bridge::textFromBytes(Bytes{'a', 0, 'b'}, 10), "a");
    EXPECT_EQ(bridge::textFromBytes(Bytes{}, 10), "");
}

// An overlong name is replaced as a whole, not cut: 255 bytes pass, 256 give "player2". An empty
// name stays empty, unlike an empty nation code.
TEST(EnemyName, UpTo255BytesAreKeptLongerBecomesPlayer2) {
    const std::string exact(255, 'x');
    EXPECT_EQ(bridge::enemyNameFromBytes(bytesOf(exact)), exact);
    EXPECT_EQ(bridge::enemyNameFromBytes(bytesOf(std::string(256, 'x'))), "player2");
    EXPECT_EQ(bridge::enemyNameFromBytes(bytesOf(std::string(300, 'x'))), "player2");
    EXPECT_EQ(bridge::enemyNameFromBytes(bytesOf("J\xC3\xBCrgen")), "J\xC3\xBCrgen");
    EXPECT_EQ(bridge::enemyNameFromBytes(Bytes{}), "");
}

struct PriceRow {
    std::string text;
    std::optional<std::string> price0;
    std::optional<std::string> price1;
    friend void PrintTo(const PriceRow& row, std::ostream* os) { *os << escaped(row.text); }
};

class InappPrices : public ::testing::TestWithParam<PriceRow> {};

// Without a separator the second price is absent (nullopt), but "a|" yields a present, empty one.
// Pieces after the second are dropped, so "a|b|c|d" gives "a" and "b".
TEST_P(InappPrices, SplitIntoAtMostTwoPieces) {
    const auto prices = bridge::splitInappPrice(GetParam().text);
    EXPECT_EQ(prices[0], GetParam().price0);
    EXPECT_EQ(prices[1], GetParam().price1);
}

// The won sign literals are broken after \xA9 because a hex escape takes in every hex digit that
// follows, including the 1 of the price.
INSTANTIATE_TEST_SUITE_P(Texts, InappPrices,
                         ::testing::Values(PriceRow{"$0.99|$9.99", "$0.99", "$9.99"},
                                           PriceRow{"$0.99", "$0.99", std::nullopt},
                                           PriceRow{"\xE2\x82\xA9"
                                                    "1,100|\xE2\x82\xA9"
                                                    "12,000",
                                                    "\xE2\x82\xA9"
                                                    "1,100",
                                                    "\xE2\x82\xA9"
                                                    "12,000"},
                                           PriceRow{"a|b|c|d", "a", "b"}, PriceRow{"a|", "a", ""},
                                           PriceRow{"|b", "", "b"}, PriceRow{"", "", std::nullopt}));

}  // namespace
