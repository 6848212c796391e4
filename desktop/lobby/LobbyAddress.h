#pragma once
// Where a player's lobby is: "nats://[USER[:PASSWORD]@]HOST[:PORT]", and for
// the browser build "ws://..." and "wss://..." (the same broker's WebSocket
// listener). Pure: text in, parts out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lobby {

struct Address {
    std::string scheme;  // "nats", "ws" or "wss"
    std::string user;
    std::string password;
    std::string host;  // a name, an IPv4 address or an IPv6 address without brackets
    std::uint16_t port = 0;

    // The broker's URL as its clients take it, credentials included.
    std::string url() const;
    // The same without the password, for messages a player may see.
    std::string shown() const;
};

// Nullopt, with the reason in `error`, for anything but a well-formed address.
// Without a port: 4222 for nats, 4280 for ws, 443 for wss.
std::optional<Address> parseAddress(std::string_view text, std::string& error);

}  // namespace lobby
