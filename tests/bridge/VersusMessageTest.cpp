/*
 * Checks the decoder that turns a versus message into a VersusUpdate, a description of the change
 * that the decoder itself does not apply. The first byte is the opcode and the bytes after it are
 * signed values. Small helpers build the expected update from a default one, and whole updates are
 * compared, so a field that should have stayed untouched is checked as well. A default
 * VersusUpdate stands for an ignored message.
 */
#include "bridge/VersusMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using bridge::VersusUpdate;
using Kind = VersusUpdate::Kind;
using Bytes = std::vector<std::uint8_t>;

Bytes message(char opcode, std::vector<int> values = {}) {
    // The braces make a vector holding one byte; with parentheses the opcode would be taken as a
    // length.
    Bytes bytes{static_cast<std::uint8_t>(opcode)};
    // Narrowing keeps the low eight bits, so -1 is sent as 0xFF and -128 as 0x80.
    for (int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

VersusUpdate appended(int type, int value1 = 0, int value2 = 0) {
    VersusUpdate update;
    update.kind = Kind::Append;
    update.type = type;
    update.value1 = value1;
    update.value2 = value2;
    return update;
}

// Opcodes 'j' and 'k' must set the room field to false explicitly, while 'l' has to leave it at
// its default. That is why clearedThenAppended does not set it.
VersusUpdate withRoom(VersusUpdate update, bool inRoom) {
    update.enemyInRoom = inRoom;
    return update;
}

VersusUpdate clearedThenAppended(int type) {
    VersusUpdate update;
    update.kind = Kind::ClearAndAppend;
    update.type = type;
    return update;
}

VersusUpdate login(bool signedIn) {
    VersusUpdate update;
    update.kind = Kind::SetLogin;
    update.login = signedIn;
    return update;
}

VersusUpdate pause() {
    VersusUpdate update;
    update.kind = Kind::PauseRequest;
    return update;
}

struct DecodeRow {
    std::string name;
    Bytes bytes;
    VersusUpdate expected;
    friend void PrintTo(const DecodeRow& row, std::ostream* os) { *os << row.name; }
};

class DecodeTable : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(DecodeTable, DecodesToItsRecord) {
    EXPECT_EQ(bridge::decodeVersusMessage(GetParam().bytes), GetParam().expected);
}

// The odd rows mark the borders: any nonzero byte after 'a' means signed in, 'd' is ignored even
// with values, and opcodes are case-sensitive. 0xE1 is 'a' with the high bit set and must not be
// taken for it. The lambda turns row names into test names, so they have to be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryOpcode, DecodeTable,
    ::testing::Values(DecodeRow{"a_signed_in", message('a', {1}), login(true)},
                      DecodeRow{"a_signed_out", message('a', {0}), login(false)},
                      DecodeRow{"a_any_nonzero", message('a', {-1}), login(true)},
                      DecodeRow{"b", message('b'), appended(200)}, DecodeRow{"c", message('c'), appended(201)},
                      DecodeRow{"d", message('d', {5, 6}), VersusUpdate{}}, DecodeRow{"e", message('e'), appended(203)},
                      DecodeRow{"f", message('f', {7}), withRoom(appended(204, 7), true)},
                      DecodeRow{"g", message('g', {42}), appended(205, 42)},
                      DecodeRow{"h", message('h', {3, 8}), appended(206, 3, 8)},
                      DecodeRow{"i", message('i', {0, 4}), appended(207, 0, 4)},
                      DecodeRow{"j", message('j'), withRoom(clearedThenAppended(208), false)},
                      DecodeRow{"k", message('k'), withRoom(clearedThenAppended(209), false)},
                      DecodeRow{"l", message('l'), clearedThenAppended(210)},
                      DecodeRow{"m", message('m'), appended(211)}, DecodeRow{"n", message('n'), VersusUpdate{}},
                      DecodeRow{"o", message('o'), VersusUpdate{}}, DecodeRow{"p", message('p'), pause()},
                      DecodeRow{"q", message('q', {1, 2}), VersusUpdate{}},
                      DecodeRow{"upper_case_B", message('B'), VersusUpdate{}},
                      DecodeRow{"zero_byte", message('\0'), VersusUpdate{}},
                      DecodeRow{"high_byte", Bytes{0xE1}, VersusUpdate{}}),
    [](const auto& info) { return info.param.name; });

// A value byte covers -128 to 127: 0x7F stays 127, 0x80 becomes -128 and 0xFF becomes -1.
TEST(DecodeVersusMessage, ValuesAreSignExtended) {
    EXPECT_EQ(bridge::decodeVersusMessage(message('f', {-128})), withRoom(appended(204, -128), true));
    EXPECT_EQ(bridge::decodeVersusMessage(message('g', {127})), appended(205, 127));
    EXPECT_EQ(bridge::decodeVersusMessage(Bytes{'h', 0xFF, 0x80}), appended(206, -1, -128));
}

TEST(DecodeVersusMessage, EmptyMessageIsIgnored) { EXPECT_EQ(bridge::decodeVersusMessage(Bytes{}), VersusUpdate{}); }

struct ShortRow {
    std::string name;
    Bytes bytes;
    friend void PrintTo(const ShortRow& row, std::ostream* os) { *os << row.name; }
};

class ShortMessage : public ::testing::TestWithParam<ShortRow> {};

// A message that stops before the bytes its opcode reads is ignored whole.
TEST_P(ShortMessage, IsIgnored) { EXPECT_EQ(bridge::decodeVersusMessage(GetParam().bytes), VersusUpdate{}); }

// Opcodes 'h' and 'i' need two values, so a single one is still too short. The missing value is
// not filled with 0, and the one that did arrive is not passed on.
INSTANTIATE_TEST_SUITE_P(OpcodesWithValues, ShortMessage,
                         ::testing::Values(ShortRow{"a_alone", message('a')}, ShortRow{"f_alone", message('f')},
                                           ShortRow{"g_alone", message('g')}, ShortRow{"h_alone", message('h')},
                                           ShortRow{"h_one_value", message('h', {3})},
                                           ShortRow{"i_alone", message('i')},
                                           ShortRow{"i_one_value", message('i', {3})}),
                         [](const auto& info) { return info.param.name; });

TEST(DecodeVersusMessage, BytesBeyondTheOpcodeLengthAreIgnored) {
    EXPECT_EQ(bridge::decodeVersusMessage(message('b', {9, 9, 9})), appended(200));
    EXPECT_EQ(bridge::decodeVersusMessage(message('f', {7, 99})), withRoom(appended(204, 7), true));
    EXPECT_EQ(bridge::decodeVersusMessage(message('h', {1, 2, 3, 4})), appended(206, 1, 2));
    // The first 'g' is the opcode and the second its value, character code 103; the other 4094
    // bytes are not read.
    const Bytes large(4096, 'g');
    EXPECT_EQ(bridge::decodeVersusMessage(large), appended(205, 'g'));
}

// The length includes the opcode, so 'h' with two values gives 3. A result of 0 marks opcodes that
// are ignored, such as 'd' and 'z'.
TEST(VersusMessageLength, MatchesTheValuesEachOpcodeReads) {
    EXPECT_EQ(bridge::versusMessageLength('a'), 2u);
    EXPECT_EQ(bridge::versusMessageLength('b'), 1u);
    EXPECT_EQ(bridge::versusMessageLength('h'), 3u);
    EXPECT_EQ(bridge::versusMessageLength('p'), 1u);
    EXPECT_EQ(bridge::versusMessageLength('d'), 0u);
    EXPECT_EQ(bridge::versusMessageLength('z'), 0u);
}

}  // namespace
