/*
 * Writes the client's side of the NATS text protocol and cuts the server's byte stream into
 * events. The writers are plain functions that return bytes ready to send. On the reading side
 * feed appends bytes to a buffer, next looks for a complete line and parseLine turns it into an
 * event, waiting for the body if the line announces one. start_ marks how much of the buffer is
 * used up and moves only when a whole event is taken. A protocol error is final: the buffer is
 * emptied, and feed and next do nothing from then on.
 */
#include "NatsWire.h"

#include <algorithm>
#include <charconv>

namespace lobby::natswire {
namespace {

constexpr std::string_view kCrLf = "\r\n";

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

Bytes line(std::string_view text) {
    Bytes out;
    append(out, text);
    append(out, kCrLf);
    return out;
}

// Folds ASCII letters only, so comparing operations and header names does not depend on the
// locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The size check comes first because std::equal gets no end for b and would otherwise read past
// it.
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

// A run of blanks counts as one separator, so "a  b" gives two words and no empty one. The words
// are views into the text and live only as long as it does.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t from = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > from) out.push_back(text.substr(from, i - from));
    }
    return out;
}

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    // The largest number of 19 digits, 9999999999999999999, is still below the 64-bit maximum of
    // 18446744073709551615, so no accepted text can overflow.
    if (text.empty() || text.size() > 19) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "12x" parses as 12 but stops early, and is refused.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string jsonEscaped(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character; as unsigned it is copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Every text value goes through jsonEscaped, so quotes or line breaks in it cannot end the JSON
// string or the line. The no_responders option needs headers switched on, as the server reports a
// request nobody listens to by a status in a header block.
Bytes connect(const ConnectOptions& options) {
    std::string json = R"({"verbose":false,"pedantic":false,"tls_required":false,"name":")" +
                       jsonEscaped(options.name) + R"(","lang":"cpp","version":"1.0.0","protocol":1,"echo":true,)" +
                       R"("headers":true,"no_responders":true)";
    // Empty credentials are left out altogether rather than sent as empty strings.
    if (!options.user.empty()) json += R"(,"user":")" + jsonEscaped(options.user) + '"';
    if (!options.password.empty()) json += R"(,"pass":")" + jsonEscaped(options.password) + '"';
    json += '}';
    return line("CONNECT " + json);
}

Bytes ping() { return line("PING"); }
Bytes pong() { return line("PONG"); }

// The caller picks the sid; the server repeats it in each message for this subscription, where it
// arrives as Message::sid.
Bytes subscribe(std::string_view subject, std::uint64_t sid) {
    return line("SUB " + std::string(subject) + " " + std::to_string(sid));
}

Bytes unsubscribe(std::uint64_t sid) { return line("UNSUB " + std::to_string(sid)); }

// The ends are checked up front and the loop catches two dots in a row, so "a..b", ".a" and "a."
// all fail for an empty token. The wildcards * and > are printable and pass.
bool validSubject(std::string_view subject) {
    if (subject.empty() || subject.size() > 255 || subject.front() == '.' || subject.back() == '.') return false;
    char previous = 0;
    for (const char c : subject) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
        if (c == '.' && previous == '.') return false;
        previous = c;
    }
    return true;
}

// The sizes in an HPUB line count this block down to its last empty line. One field A with value b
// takes 10 bytes for the version line, 6 for "A: b" and 2 for the empty line, 18 in all.
Bytes encodeHeaderBlock(const Headers& headers) {
    Bytes out;
    append(out, "NATS/1.0\r\n");
    for (const auto& [name, value] : headers) {
        append(out, name);
        append(out, ": ");
        append(out, value);
        append(out, kCrLf);
    }
    append(out, kCrLf);
    return out;
}

// HPUB carries two sizes, the header block's and the total of block and payload; PUB has only the
// payload's. With a block of 18 bytes and a payload of 5 the line ends in "18 23", without headers
// in "5".
Bytes publish(std::string_view subject, std::string_view reply, std::span<const std::uint8_t> payload,
              const Headers& headers) {
    std::string head = headers.empty() ? "PUB " : "HPUB ";
    head += subject;
    if (!reply.empty()) {
        head += ' ';
        head += reply;
    }
    Bytes block;
    if (!headers.empty()) {
        block = encodeHeaderBlock(headers);
        head += ' ' + std::to_string(block.size());
    }
    head += ' ' + std::to_string(block.size() + payload.size());
    Bytes out = line(head);
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), payload.begin(), payload.end());
    append(out, kCrLf);
    return out;
}

std::optional<std::string> Message::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameWord(key, name)) return value;
    }
    return std::nullopt;
}

std::optional<HeaderBlock> parseHeaderBlock(std::string_view block) {
    constexpr std::string_view kVersion = "NATS/1.0";
    if (block.substr(0, kVersion.size()) != kVersion) return std::nullopt;
    // Requiring the final empty line here means each search for CRLF below finds one, so their
    // results need no check.
    if (block.size() < 4 || block.substr(block.size() - 4) != "\r\n\r\n") return std::nullopt;
    HeaderBlock out;
    std::size_t end = block.find(kCrLf);
    // What follows the version is optional: "404 Message Not Found" splits at its first blank into
    // 404 and the text, while nothing at all leaves the status 0, as in a block that only carries
    // fields.
    const std::string_view status = trimmed(block.substr(kVersion.size(), end - kVersion.size()));
    if (!status.empty()) {
        const std::size_t space = status.find_first_of(" \t");
        const auto code = number(status.substr(0, space));
        if (!code || *code > 999) return std::nullopt;
        out.status = static_cast<int>(*code);
        if (space != std::string_view::npos) out.statusText = std::string(trimmed(status.substr(space)));
    }
    std::size_t at = end + kCrLf.size();
    while (at < block.size()) {
        end = block.find(kCrLf, at);
        const std::string_view field = block.substr(at, end - at);
        at = end + kCrLf.size();
        if (field.empty()) break;
        // Only the first colon separates, so a value may contain more of them.
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view name = trimmed(field.substr(0, colon));
        if (name.empty()) return std::nullopt;
        out.headers.emplace_back(std::string(name), std::string(trimmed(field.substr(colon + 1))));
    }
    // An empty line before the end of the block stops the loop early and leaves bytes over, which
    // makes the block malformed.
    if (at != block.size()) return std::nullopt;
    return out;
}

void Reader::feed(std::span<const std::uint8_t> bytes) {
    if (failed()) return;
    // Used bytes are dropped only once they make up at least half of the buffer, so no more bytes
    // are moved than were consumed: with 100 buffered, 50 used moves the other 50, while 40 used
    // moves nothing.
    if (start_ > 0 && start_ * 2 >= buffer_.size()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

// The reason must not be empty, since failed() tests just that. Clearing the buffer invalidates
// views into it, so the reason comes in as a string of its own.
std::optional<Event> Reader::fail(std::string why) {
    failure_ = std::move(why);
    buffer_.clear();
    start_ = 0;
    return std::nullopt;
}

// Nullopt means either that more bytes are needed or that the stream has failed; failed() tells
// which. One call gives at most one event, so callers repeat it after each feed.
std::optional<Event> Reader::next() {
    if (failed()) return std::nullopt;
    const auto* data = reinterpret_cast<const char*>(buffer_.data());
    const std::string_view rest(data + start_, buffer_.size() - start_);
    const std::size_t end = rest.find(kCrLf);
    if (end == std::string_view::npos) {
        // Checked without a CRLF in sight too, or a line that never ends would grow the buffer
        // without limit.
        if (rest.size() > kMaxLine) return fail("a line longer than " + std::to_string(kMaxLine) + " bytes");
        return std::nullopt;
    }
    if (end > kMaxLine) return fail("a line longer than " + std::to_string(kMaxLine) + " bytes");
    return parseLine(rest.substr(0, end), start_ + end + kCrLf.size());
}

// Here text is a view into buffer_, and lineEnd is the index in buffer_ just after the line's
// CRLF. A message whose body is incomplete leaves start_ alone, so its line is parsed afresh on
// the next call.
std::optional<Event> Reader::parseLine(std::string_view text, std::size_t lineEnd) {
    const std::size_t space = text.find_first_of(" \t");
    const std::string_view op = text.substr(0, space);
    const std::string_view args = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    Event event;
    if (sameWord(op, "PING") || sameWord(op, "PONG") || sameWord(op, "+OK")) {
        if (!trimmed(args).empty()) return fail("arguments after " + std::string(op));
        event.kind = sameWord(op, "PING") ? Event::Kind::Ping
                     : sameWord(op, "PONG") ? Event::Kind::Pong
                                            : Event::Kind::Ok;
        start_ = lineEnd;
        return event;
    }
    if (sameWord(op, "INFO") || sameWord(op, "-ERR")) {
        event.kind = sameWord(op, "INFO") ? Event::Kind::Info : Event::Kind::Error;
        std::string_view body = trimmed(args);
        // The server puts its reason in single quotes, which are taken off; the size check keeps a
        // lone quote from counting as both ends.
        if (event.kind == Event::Kind::Error && body.size() >= 2 && body.front() == '\'' && body.back() == '\'') {
            body = body.substr(1, body.size() - 2);
        }
        event.text = std::string(body);
        start_ = lineEnd;
        return event;
    }
    const bool withHeaders = sameWord(op, "HMSG");
    if (!withHeaders && !sameWord(op, "MSG")) return fail("an unknown operation");
    const auto parts = words(args);
    // MSG subject sid [reply] size; HMSG subject sid [reply] header-size total-size
    const std::size_t sizes = withHeaders ? 2 : 1;
    if (parts.size() != 2 + sizes && parts.size() != 3 + sizes) return fail("a message line of the wrong shape");
    const auto sid = number(parts[1]);
    const auto total = number(parts.back());
    // A plain MSG counts as having 0 header bytes, so the payload range further down works for
    // both forms.
    const auto headerSize = withHeaders ? number(parts[parts.size() - 2]) : std::optional<std::uint64_t>(0);
    if (!sid || !total || !headerSize || *headerSize > *total) return fail("a message line with bad numbers");
    // The total covers headers and payload. The limit is applied before waiting for the body, so
    // an oversized message is refused from its line alone and the sum below cannot overflow.
    if (*total > kMaxPayload) return fail("a message larger than " + std::to_string(kMaxPayload) + " bytes");
    if (!validSubject(parts[0]) || (parts.size() == 3 + sizes && !validSubject(parts[2]))) {
        return fail("a message with a bad subject");
    }
    // For "MSG a 1 5" the line with its CRLF is 11 bytes; read from index 0, the body ends at 16
    // and 18 bytes must be buffered before the message is taken.
    const std::size_t bodyEnd = lineEnd + *total;
    if (buffer_.size() < bodyEnd + kCrLf.size()) return std::nullopt;  // the rest is on its way
    const auto* data = reinterpret_cast<const char*>(buffer_.data());
    if (std::string_view(data + bodyEnd, kCrLf.size()) != kCrLf) return fail("a message not ended by CRLF");
    event.kind = Event::Kind::Message;
    Message& message = event.message;
    message.subject = std::string(parts[0]);
    message.sid = *sid;
    if (parts.size() == 3 + sizes) message.reply = std::string(parts[2]);
    if (withHeaders) {
        auto block = parseHeaderBlock(std::string_view(data + lineEnd, *headerSize));
        if (!block) return fail("a message with a malformed header block");
        message.hasHeaders = true;
        message.status = block->status;
        message.statusText = std::move(block->statusText);
        message.headers = std::move(block->headers);
    }
    message.payload.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(lineEnd + *headerSize),
                           buffer_.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
    // Consumes line, body and closing CRLF in one step, now that nothing can fail any more.
    start_ = bodyEnd + kCrLf.size();
    return event;
}

}  // namespace lobby::natswire
