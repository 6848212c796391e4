// What a lobby player reads from the broker, written by anyone: the waiting
// slot's value, a claim, an offer, a pair's sealed message, and the room
// frame inside one (handed to both kinds of room host). The first byte picks
// which; sealed messages are tried with fixed keys, so a seed sealed with them
// reaches what lies behind the seal.
#include <sodium.h>

#include <cstdlib>

#include "FuzzInput.h"
#include "lobby/LobbyWire.h"
#include "lobby/PairLink.h"
#include "room/RoomHost.h"

namespace {

lobby::KeyPair fixedPair(std::uint8_t seed) {
    lobby::KeyPair pair;
    unsigned char bytes[crypto_kx_SEEDBYTES];
    for (auto& b : bytes) b = seed;
    crypto_kx_seed_keypair(pair.publicKey.data(), pair.secretKey.data(), bytes);
    return pair;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = lobby::cryptoReady();
    if (!ready || size == 0) return 0;
    const auto bytes = fuzz::bytesOf(data + 1, size - 1);
    const lobby::RoomKeys room = lobby::roomKeys("");
    switch (data[0] % 4) {
    case 0: {
        const lobby::SlotValue value = lobby::decodeSlot(room, bytes);
        if (value.kind != lobby::SlotValue::Kind::Free && bytes.size() > lobby::kMaxMessageBytes) std::abort();
        break;
    }
    case 1: lobby::decodeOffer(room, bytes); break;
    case 2: {
        // The waiter's side of a pair between the fixed keys 1 and 2.
        static const auto keys = lobby::waiterKeys(fixedPair(1), fixedPair(2).publicKey);
        lobby::SealedChannel channel(*keys);
        if (const auto message = channel.open(bytes)) {
            if (channel.open(bytes)) std::abort();  // never twice
        }
        break;
    }
    default: {
        if (const auto frame = lobby::singleFrame(bytes)) {
            for (const auto role : {room::Role::Owner, room::Role::Joiner}) {
                room::RoomHost host(role, {"me", "kr", 0, 0}, [] { return 5; });
                host.connected();
                host.onFrame(*frame);
                host.takeDeliveries();
            }
        }
        break;
    }
    }
    return 0;
}
