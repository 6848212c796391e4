// What the other desktop runner sends over a versus room's connection: the
// stream cut into frames and handed to both kinds of room host, a piece every
// half second, with the peer's deadlines watched as the link watches them.
#include <cstdlib>

#include "FuzzInput.h"
#include "room/PeerWatch.h"
#include "room/RoomHost.h"

namespace {

// The only byte messages a room ever hands the game, with their values in range.
bool acceptable(const room::Delivery& d) {
    using Kind = room::Delivery::Kind;
    if (d.kind == Kind::OtherName) return d.bytes.size() <= room::kMaxNameBytes;
    if (d.kind == Kind::EnemyNation) return d.bytes.size() <= room::kMaxNationBytes;
    if (d.kind != Kind::Message) return true;
    if (d.bytes.empty()) return false;
    switch (d.bytes[0]) {
    case 'f': return d.bytes.size() == 2 && d.bytes[1] >= 1 && d.bytes[1] <= room::kMaxStage;
    case 'g': return d.bytes.size() == 2 && d.bytes[1] <= 127;
    case 'b':
    case 'j':
    case 'k':
    case 'l': return d.bytes.size() == 1;
    default: return false;
    }
}

void feed(room::Role role, std::span<const std::uint8_t> bytes) {
    room::RoomHost host(role, {"me", "kr", 0, 0}, [] { return 5; });
    host.connected();
    room::FrameReader reader;
    // In small pieces, as a socket may deliver them. A frame that breaks the
    // protocol closes the connection: nothing after it is read.
    bool open = true;
    room::PeerWatch watch({3.0, 2.0, 5.0}, 0.0);
    for (std::size_t at = 0; open && at < bytes.size(); at += 7) {
        const double now = static_cast<double>(at / 7) * 0.5;
        reader.feed(bytes.subspan(at, std::min<std::size_t>(7, bytes.size() - at)));
        std::size_t whole = 0;
        while (auto frame = reader.next()) {
            ++whole;
            if (frame->body.size() + 1 > room::kMaxFrameLength) std::abort();
            if (!host.onFrame(*frame)) {
                host.disconnected();
                open = false;
                break;
            }
            host.onGameMessage(50, 0, 0);
        }
        if (open && reader.buffered() > room::kMaxFrameLength + 2 + 7) std::abort();
        if (!open) break;
        watch.read(now, whole, host.peerPresent(), reader.buffered());
        // No peer keeps the seat past the hello's deadline without a hello.
        if (!host.peerPresent() && now >= 3.0 && !watch.expired(now)) std::abort();
        if (watch.expired(now)) {
            host.disconnected();
            open = false;
        }
    }
    for (const auto& d : host.takeDeliveries()) {
        if (!acceptable(d)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::bytesOf(data, size);
    feed(room::Role::Owner, bytes);
    feed(room::Role::Joiner, bytes);
    return 0;
}
