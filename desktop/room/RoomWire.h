#pragma once
// The frames two desktop hosts exchange over a versus room's TCP connection.
// A frame is a two-byte big-endian length (1 to kMaxFrameLength), then that
// many bytes: a type letter and its body. Pure: bytes in, frames out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace room {

// Larger than any frame a host sends (a hello with a 255-byte name), small
// enough that a hostile peer cannot make a host buffer much.
inline constexpr std::size_t kMaxFrameLength = 300;
inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kMaxNationBytes = 3;
// The hello's first bytes: which protocol, which version.
inline constexpr std::uint8_t kHelloMagic[4] = {'S', 'D', 'K', '1'};

enum class FrameType : std::uint8_t {
    Hello = 'H',   // name, nation and versus record of the sender; first frame each way
    Want = 'W',    // the sender's player asks for a match (or a rematch)
    Cancel = 'C',  // the sender's player stopped waiting
    Ready = 'R',   // the sender's match intro is ready for the stage
    Stage = 'S',   // the room's Multi stage for this match (room owner to joiner): 1 byte
    Count = 'N',   // the sender's count of correct cells: 1 byte, 0-127
    Finish = 'F',  // the sender completed the board
    Leave = 'L',   // the sender left the match
    Record = 'V',  // the sender's versus record changed: wins, losses (int32 each)
    Ping = 'P',    // keeps a quiet connection alive
};

struct Frame {
    FrameType type = FrameType::Ping;
    std::vector<std::uint8_t> body;
};

struct Hello {
    std::string name;    // at most kMaxNameBytes, any bytes
    std::string nation;  // at most kMaxNationBytes
    std::int32_t wins = 0;
    std::int32_t losses = 0;
};

// The bytes of one frame; a body that would pass kMaxFrameLength is cut.
std::vector<std::uint8_t> encodeFrame(FrameType type, std::span<const std::uint8_t> body = {});
std::vector<std::uint8_t> encodeHello(const Hello& hello);
std::vector<std::uint8_t> encodeByte(FrameType type, std::uint8_t value);
std::vector<std::uint8_t> encodeRecord(std::int32_t wins, std::int32_t losses);

// Bodies, checked: nullopt when the body does not have the frame's shape.
std::optional<Hello> decodeHello(std::span<const std::uint8_t> body);
std::optional<std::uint8_t> decodeByte(std::span<const std::uint8_t> body);
std::optional<std::pair<std::int32_t, std::int32_t>> decodeRecord(std::span<const std::uint8_t> body);

// Cuts a byte stream into frames. Once a length is out of range the stream
// cannot be trusted any more: the reader stays failed and yields nothing.
class FrameReader {
public:
    void feed(std::span<const std::uint8_t> bytes);
    // The next whole frame, if one has arrived.
    std::optional<Frame> next();
    bool failed() const { return failed_; }
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    bool failed_ = false;
};

}  // namespace room
