/*
 * Checks the byte format of the room's frames by encoding them, feeding the bytes to a
 * `FrameReader` and decoding the bodies that come out. The reader joins bytes into frames across
 * feeds and gives up for good on a bad length, while the decode functions judge one body at a time
 * and return an empty result for a wrong shape. Some tests skip the reader and pass a body
 * straight to a decoder.
 */
#include "room/RoomWire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace room {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One feed can complete several frames, so this takes frames until the reader has no whole one
// left; the bytes of a partial frame stay in the reader for the next feed.
std::vector<Frame> readAll(FrameReader& reader) {
    std::vector<Frame> frames;
    while (auto frame = reader.next()) frames.push_back(*frame);
    return frames;
}

TEST(RoomWire, FramesArriveWholeHoweverTheStreamIsCut) {
    Bytes stream;
    for (const Bytes& frame : {encodeFrame(FrameType::Want), encodeByte(FrameType::Count, 42), encodeRecord(-3, 70000),
                               encodeHello({"Mina", "kr", 4, 5})}) {
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    // A piece of 1 cuts even between the two length bytes, 2 and 7 drift across the frame borders,
    // and the full size brings all four frames in one feed.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, stream.size()}) {
        FrameReader reader;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            const std::size_t n = std::min(piece, stream.size() - at);
            reader.feed({stream.data() + at, n});
            for (auto& f : readAll(reader)) frames.push_back(std::move(f));
        }
        ASSERT_EQ(frames.size(), 4u) << "piece " << piece;
        EXPECT_EQ(frames[0].type, FrameType::Want);
        EXPECT_TRUE(frames[0].body.empty());
        EXPECT_EQ(decodeByte(frames[1].body), 42);
        EXPECT_EQ(decodeRecord(frames[2].body), (std::pair<std::int32_t, std::int32_t>{-3, 70000}));
        const auto hello = decodeHello(frames[3].body);
        ASSERT_TRUE(hello);
        EXPECT_EQ(hello->name, "Mina");
        EXPECT_EQ(hello->nation, "kr");
        EXPECT_EQ(hello->wins, 4);
        EXPECT_EQ(hello->losses, 5);
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(RoomWire, AnOutOfRangeLengthFailsTheStreamForGood) {
    // The length is two bytes, high byte first, and counts the type byte with the body: 0x012d is
    // 256 + 45 = 301. A length of 0 is refused because even a bodiless frame has its type.
    const std::vector<Bytes> cases = {
        {0x00, 0x00},       // empty frame
        {0x01, 0x2d, 'W'},  // 301 bytes announced
        {0xff, 0xff, 'H'},
    };
    for (const Bytes& bad : cases) {
        FrameReader reader;
        reader.feed(bad);
        EXPECT_FALSE(reader.next());
        EXPECT_TRUE(reader.failed());
        const Bytes good = encodeFrame(FrameType::Ping);
        reader.feed(good);
        EXPECT_FALSE(reader.next()) << "a failed stream yields nothing more";
        // The good frame fed after the failure is not stored either, so a failed reader does not
        // grow.
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(RoomWire, HelloKeepsAnyNameBytesWithinItsLimits) {
    // A run of 0xF0 bytes is not valid UTF-8, which shows that the name is carried as plain bytes.
    // It is cut at `kMaxNameBytes`, and the nation at three.
    const std::string longName(300, '\xF0');
    const auto frame = encodeHello({longName, "abcd", 1, 2});
    FrameReader reader;
    reader.feed(frame);
    const auto read = reader.next();
    ASSERT_TRUE(read);
    const auto hello = decodeHello(read->body);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name, std::string(kMaxNameBytes, '\xF0'));
    EXPECT_EQ(hello->nation, "abc");
}

TEST(RoomWire, MisshapenBodiesAreRefused) {
    Bytes hello = encodeHello({"a", "de", 0, 0});
    Bytes body(hello.begin() + 3, hello.end());
    EXPECT_TRUE(decodeHello(body));

    // Every bad body but the empty one is the accepted body with a single change, so a refusal
    // points to that change.
    Bytes wrongMagic = body;
    wrongMagic[0] = 'X';
    Bytes cutShort(body.begin(), body.end() - 1);
    Bytes tooLong = body;
    tooLong.push_back('!');
    Bytes bigNation = body;
    bigNation[12] = 4;
    for (const Bytes& bad : {wrongMagic, cutShort, tooLong, bigNation, Bytes{}}) {
        EXPECT_FALSE(decodeHello(bad));
    }
    EXPECT_FALSE(decodeByte(Bytes{}));
    EXPECT_FALSE(decodeByte(Bytes{1, 2}));
    // A record is two 32-bit numbers, eight bytes; one fewer and one more are both refused.
    EXPECT_FALSE(decodeRecord(Bytes(7, 0)));
    EXPECT_FALSE(decodeRecord(Bytes(9, 0)));
}

}  // namespace
}  // namespace room
