/*
 * Converts between room messages and their bytes on the wire. The encoders build a body and pass
 * it to encodeFrame(), which adds the length and type. On the way in, FrameReader gathers bytes
 * from feed() and next() cuts out whole frames, whose bodies the decode functions then check for
 * shape. The decoders test sizes before they read, so a short or overlong body gives nullopt.
 */
#include "RoomWire.h"

#include <algorithm>
#include <cstring>

namespace room {
namespace {

void putInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    // Goes through unsigned bits and writes the highest byte first: 258 becomes 0, 0, 1, 2 and -1
    // becomes four 0xff bytes.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Reads four bytes without a check of its own, so the caller must have made sure they are there.
std::int32_t getInt32(std::span<const std::uint8_t> in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | in[static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::vector<std::uint8_t> encodeFrame(FrameType type, std::span<const std::uint8_t> body) {
    // The length counts the type byte too, so the body may have at most 299 bytes. An empty Want
    // frame is 0, 1, 'W'.
    const std::size_t bodySize = std::min(body.size(), kMaxFrameLength - 1);
    const std::size_t length = bodySize + 1;
    std::vector<std::uint8_t> out;
    out.reserve(length + 2);
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length & 0xff));
    out.push_back(static_cast<std::uint8_t>(type));
    out.insert(out.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(bodySize));
    return out;
}

// The largest body is 4 + 8 + 1 + 3 + 1 + 255 = 272 bytes, 273 with the type, so encodeFrame()
// never has to cut a hello. Nation and name are cut by bytes, not by characters.
std::vector<std::uint8_t> encodeHello(const Hello& hello) {
    std::vector<std::uint8_t> body(std::begin(kHelloMagic), std::end(kHelloMagic));
    putInt32(body, hello.wins);
    putInt32(body, hello.losses);
    const std::size_t nationSize = std::min(hello.nation.size(), kMaxNationBytes);
    body.push_back(static_cast<std::uint8_t>(nationSize));
    body.insert(body.end(), hello.nation.begin(), hello.nation.begin() + static_cast<std::ptrdiff_t>(nationSize));
    const std::size_t nameSize = std::min(hello.name.size(), kMaxNameBytes);
    body.push_back(static_cast<std::uint8_t>(nameSize));
    body.insert(body.end(), hello.name.begin(), hello.name.begin() + static_cast<std::ptrdiff_t>(nameSize));
    return encodeFrame(FrameType::Hello, body);
}

std::vector<std::uint8_t> encodeByte(FrameType type, std::uint8_t value) {
    const std::uint8_t body[1] = {value};
    return encodeFrame(type, body);
}

std::vector<std::uint8_t> encodeRecord(std::int32_t wins, std::int32_t losses) {
    std::vector<std::uint8_t> body;
    putInt32(body, wins);
    putInt32(body, losses);
    return encodeFrame(FrameType::Record, body);
}

std::optional<Hello> decodeHello(std::span<const std::uint8_t> body) {
    constexpr std::size_t kFixed = sizeof(kHelloMagic) + 8;
    // The fixed part is 12 bytes, and the 2 more are the length bytes of nation and name, present
    // even when both are empty.
    if (body.size() < kFixed + 2) return std::nullopt;
    if (std::memcmp(body.data(), kHelloMagic, sizeof(kHelloMagic)) != 0) return std::nullopt;
    Hello hello;
    hello.wins = getInt32(body.subspan(4));
    hello.losses = getInt32(body.subspan(8));
    std::size_t at = kFixed;
    const std::size_t nationSize = body[at++];
    // The extra 1 reserves the name's length byte, so reading it below stays inside the body.
    if (nationSize > kMaxNationBytes || at + nationSize + 1 > body.size()) return std::nullopt;
    hello.nation.assign(body.begin() + static_cast<std::ptrdiff_t>(at),
                        body.begin() + static_cast<std::ptrdiff_t>(at + nationSize));
    at += nationSize;
    const std::size_t nameSize = body[at++];
    // The name must end exactly where the body does; leftover bytes make the hello invalid.
    if (at + nameSize != body.size()) return std::nullopt;
    hello.name.assign(body.begin() + static_cast<std::ptrdiff_t>(at), body.end());
    return hello;
}

std::optional<std::uint8_t> decodeByte(std::span<const std::uint8_t> body) {
    if (body.size() != 1) return std::nullopt;
    return body[0];
}

std::optional<std::pair<std::int32_t, std::int32_t>> decodeRecord(std::span<const std::uint8_t> body) {
    if (body.size() != 8) return std::nullopt;
    return std::pair{getInt32(body), getInt32(body.subspan(4))};
}

void FrameReader::feed(std::span<const std::uint8_t> bytes) {
    if (failed_) return;
    // Drop what was consumed before growing, so the buffer never holds more
    // than one partial frame plus what was just fed.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<Frame> FrameReader::next() {
    if (failed_ || buffered() < 2) return std::nullopt;
    // Only looks at the length. start_ moves once the whole frame is there, so an unfinished frame
    // stays in the buffer for later calls.
    const std::size_t length = (std::size_t{buffer_[start_]} << 8) | buffer_[start_ + 1];
    // A length of 0 would leave no room for the type byte. After either error the next frame's
    // start is unknown, so the reader gives up for good.
    if (length == 0 || length > kMaxFrameLength) {
        failed_ = true;
        buffer_.clear();
        start_ = 0;
        return std::nullopt;
    }
    if (buffered() < 2 + length) return std::nullopt;
    Frame frame;
    // The type is not checked here: the enum can hold any byte, and the receiver decides about
    // unknown letters.
    frame.type = static_cast<FrameType>(buffer_[start_ + 2]);
    frame.body.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + 3),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + 2 + length));
    // Steps over the two length bytes and the frame, so several frames from one feed() come out
    // one per call.
    start_ += 2 + length;
    return frame;
}

}  // namespace room
