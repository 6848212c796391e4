#pragma once
// The runner's versus room: a room host (room/RoomHost.h) on a TCP link
// (room/RoomLink.h), placed in front of the desktop host so that the game's
// versus messages reach it, and pumped at the start of every frame, when what
// the other player did reaches the game through its native entry points.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/HostCalls.h"
#include "room/RoomHost.h"
#include "room/RoomLink.h"

namespace desktop {

struct VersusRoomSettings {
    room::Role role = room::Role::Owner;
    room::Endpoint endpoint;        // where the owner listens, or the room a joiner joins
    room::Profile self;             // the player's name and nation; the record comes from the game
    std::optional<int> fixedStage;  // the owner plays this Multi stage in every match
};

class VersusRoom {
public:
    // What the other player can make wait here is bounded. Deliveries pile up
    // only while a script awaits (no frame takes them): past this many the
    // peer is flooding, and is cut off (the game hears only that it left).
    static constexpr std::size_t kMaxPendingDeliveries = 1024;
    // The opcodes kept for `await peer`: the latest ones.
    static constexpr std::size_t kMaxArrivals = 256;

    static std::unique_ptr<VersusRoom> open(const VersusRoomSettings& settings, std::string& error);

    // `inner` with the room in front of it: every call still reaches `inner`.
    std::shared_ptr<engine::HostCallService> inFrontOf(std::shared_ptr<engine::HostCallService> inner);

    // One step of the link, then what arrived goes to the game (start of a frame).
    void pump();
    // Real-time waits with a time-out, stepping only the link (no game frame
    // runs, nothing reaches the game before the next frame). False on time-out.
    // Until another player has joined since the previous such wait (or the start).
    bool awaitJoined(double seconds);
    // Until the room has a byte message with this opcode for the game that no
    // earlier wait took.
    bool awaitMessage(std::uint8_t opcode, double seconds);

    std::uint16_t port() const { return link_->port(); }
    // Deliveries arrived and not yet handed to the game.
    std::size_t pendingDeliveries() const { return pending_.size(); }
    room::RoomHost& host() { return host_; }

private:
    VersusRoom(const VersusRoomSettings& settings, std::unique_ptr<room::RoomLink> link);
    void step();
    // Moves what the room host has for the game into the bounded queues.
    void takeDeliveries();

    room::RoomHost host_;
    std::unique_ptr<room::RoomLink> link_;
    std::deque<room::Delivery> pending_;  // arrived, not yet handed to the game
    std::deque<std::uint8_t> arrivals_;   // opcodes of byte messages not yet awaited
    int joinsAwaited_ = 0;
};

}  // namespace desktop
