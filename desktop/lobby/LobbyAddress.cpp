/*
 * Splits a lobby address into its parts and puts them back together as text. parseAddress cuts
 * from the outside in: scheme, one trailing slash, credentials, then host and port, and the first
 * rule broken ends the parse with its reason. The character checks keep separators out of the
 * parts, so url() can join them again without escaping. url() and shown() share authority() and
 * differ only in the password.
 */
#include "LobbyAddress.h"

#include <cctype>

namespace lobby {
namespace {

constexpr std::size_t kMaxAddress = 1024;

bool hostChar(char c) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 0x7f can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
}

// Credentials travel in the URL: no separators, no spaces, no control bytes.
bool credentialChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != '@' && c != '/' && c != ':' && c != '?' && c != '#';
}

std::string authority(const Address& a, bool withPassword) {
    std::string out = a.scheme + "://";
    if (!a.user.empty()) {
        out += a.user;
        if (!a.password.empty()) out += withPassword ? ":" + a.password : ":***";
        out += "@";
    }
    out += a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
    return out + ":" + std::to_string(a.port);
}

}  // namespace

std::string Address::url() const { return authority(*this, true); }

std::string Address::shown() const { return authority(*this, false); }

std::optional<Address> parseAddress(std::string_view text, std::string& error) {
    auto fail = [&error](std::string why) -> std::optional<Address> {
        error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxAddress) return fail("the lobby address is too long");
    Address a;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return fail("a lobby address starts with nats://, ws:// or wss://");
    a.scheme = std::string(text.substr(0, schemeEnd));
    std::uint16_t defaultPort = 0;
    if (a.scheme == "nats") {
        defaultPort = 4222;
    } else if (a.scheme == "ws") {
        defaultPort = 4280;
    } else if (a.scheme == "wss") {
        defaultPort = 443;
    } else {
        return fail("a lobby address starts with nats://, ws:// or wss://");
    }
    std::string_view rest = text.substr(schemeEnd + 3);
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    // The last '@' ends the credentials; an earlier one stays in them and is refused by
    // credentialChar.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) {
        const std::string_view credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        // Only the first colon splits user from password, so a second one lands in the password
        // and is refused. Without a colon, substr takes everything as the user.
        const auto colon = credentials.find(':');
        a.user = std::string(credentials.substr(0, colon));
        if (colon != std::string_view::npos) a.password = std::string(credentials.substr(colon + 1));
        for (const char c : a.user + a.password) {
            if (!credentialChar(c)) return fail("the lobby address's user or password has a character it cannot carry");
        }
        if (a.user.empty()) return fail("the lobby address names a password but no user");
    }
    std::string_view port;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return fail("the lobby address has an unclosed '['");
        a.host = std::string(rest.substr(1, close - 1));
        for (const char c : a.host) {
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0 && c != ':' && c != '.') {
                return fail("the lobby address's IPv6 host is not one");
            }
        }
        rest = rest.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return fail("the lobby address has something after its host");
            port = rest.substr(1);
            if (port.empty()) return fail("the lobby address has an empty port");
        }
    } else {
        // An IPv6 host needs its brackets: "fe80::1" would split into host "fe80" and port ":1",
        // which the digit check refuses.
        const auto colon = rest.find(':');
        a.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) {
            port = rest.substr(colon + 1);
            if (port.empty()) return fail("the lobby address has an empty port");
        }
        for (const char c : a.host) {
            if (!hostChar(c)) return fail("the lobby address's host has a character no host name has");
        }
    }
    if (a.host.empty()) return fail("the lobby address names no host");
    a.port = defaultPort;
    if (!port.empty()) {
        unsigned long value = 0;
        for (const char c : port) {
            // The length test runs before any digit is added, so value stays at or below 99999 and
            // cannot overflow.
            if (c < '0' || c > '9' || port.size() > 5) return fail("the lobby address's port is not a number from 1 to 65535");
            value = value * 10 + static_cast<unsigned long>(c - '0');
        }
        if (value < 1 || value > 65535) return fail("the lobby address's port is not a number from 1 to 65535");
        a.port = static_cast<std::uint16_t>(value);
    }
    // A reason left in `error` by an earlier call must not outlive a success.
    error.clear();
    return a;
}

}  // namespace lobby
