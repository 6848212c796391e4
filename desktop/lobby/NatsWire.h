#pragma once
// The NATS client protocol as text on a byte stream (the broker's own wire,
// over TCP or inside WebSocket messages): what a client writes (CONNECT, PUB,
// HPUB, SUB, UNSUB, PING, PONG) and a reader of what the broker writes (INFO,
// MSG, HMSG, PING, PONG, +OK, -ERR), cut anywhere. Pure: bytes in, events out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobby::natswire {

// The broker refuses more than the lobby's max_payload anyway; a reader takes
// a little more so a header block still fits, and nothing larger.
inline constexpr std::size_t kMaxPayload = 64 * 1024;
inline constexpr std::size_t kMaxLine = 4096;

using Bytes = std::vector<std::uint8_t>;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct ConnectOptions {
    std::string name;
    std::string user;
    std::string password;
};

Bytes connect(const ConnectOptions& options);
Bytes ping();
Bytes pong();
Bytes subscribe(std::string_view subject, std::uint64_t sid);
Bytes unsubscribe(std::uint64_t sid);
// `reply` may be empty. With headers, an HPUB.
Bytes publish(std::string_view subject, std::string_view reply, std::span<const std::uint8_t> payload,
              const Headers& headers = {});

// A subject (or reply subject) a client may write: printable ASCII without
// spaces, tokens between dots not empty, at most 255 bytes.
bool validSubject(std::string_view subject);

// A JSON string's body for text a client writes (names, passwords).
std::string jsonEscaped(std::string_view text);

struct Message {
    std::string subject;
    std::uint64_t sid = 0;
    std::string reply;
    // An HMSG's status line ("NATS/1.0 404 Message Not Found": 404) and fields.
    bool hasHeaders = false;
    int status = 0;
    std::string statusText;
    Headers headers;
    Bytes payload;

    // The first field of that name (case-insensitive), if any.
    std::optional<std::string> header(std::string_view name) const;
};

struct Event {
    enum class Kind { Info, Message, Ping, Pong, Ok, Error };
    Kind kind = Kind::Ok;
    std::string text;  // Info: its JSON; Error: the broker's reason
    Message message;
};

// A header block as an HMSG carries it: "NATS/1.0[ CODE[ TEXT]]\r\n" then
// "Name: value\r\n" lines and an empty line. Nullopt when malformed.
struct HeaderBlock {
    int status = 0;
    std::string statusText;
    Headers headers;
};
std::optional<HeaderBlock> parseHeaderBlock(std::string_view block);
Bytes encodeHeaderBlock(const Headers& headers);

class Reader {
public:
    // More bytes from the broker, in any pieces.
    void feed(std::span<const std::uint8_t> bytes);
    // The next whole event; nullopt until one is complete, and for ever once
    // the stream broke the protocol (failed() then says why).
    std::optional<Event> next();
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::optional<Event> fail(std::string why);
    std::optional<Event> parseLine(std::string_view line, std::size_t lineEnd);

    Bytes buffer_;
    std::size_t start_ = 0;
    std::string failure_;
};

}  // namespace lobby::natswire
