#pragma once
// A pair's link once the lobby made it: the room frames of
// desktop/ROOM_PROTOCOL.md, one per sealed message, between the two
// players' mailboxes, driving a room host (room/RoomHost.h) as the desktop
// room's TCP link does. A peer that is silent, breaks the protocol or says
// bye has left; messages that do not open (forged, replayed, from someone
// else) are dropped unread.
#include <cstdint>
#include <optional>
#include <span>

#include "Broker.h"
#include "Pairing.h"
#include "room/RoomHost.h"

namespace lobby {

struct PairLimits {
    double pingSeconds = 1.0;    // a quiet pair sends a ping this often
    double silentSeconds = 5.0;  // a peer heard nothing from this long is gone
    double helloSeconds = 3.0;   // a peer that never says hello was never there
    int messagesPerPoll = 64;
};

// The one whole room frame a message of a pair carries; nullopt for a body
// that is not exactly one frame.
std::optional<room::Frame> singleFrame(std::span<const std::uint8_t> body);

class PairLink {
public:
    PairLink(Broker& broker, Match match, double now, PairLimits limits = {});

    // The pair is up: the host introduces this player.
    void begin(room::RoomHost& host, double now);
    // One step: read, hand frames to `host`, send what it wants sent. False
    // once the pair is over (the host has been told, where it must be).
    bool poll(room::RoomHost& host, double now);
    // This player leaves the pair: a bye to the other.
    void leave();
    // The other floods: the pair ends, the host hears the other is gone.
    void cutOff(room::RoomHost& host);

    bool waiter() const { return match_.waiter; }
    std::uint8_t peerStage() const { return match_.peerStage; }
    // Frames refused unopened so far (forged, replayed, foreign).
    int refused() const { return refused_; }

private:
    bool end(room::RoomHost& host, bool tellHost);
    void sendRoomFrames(room::RoomHost& host, double now);

    Broker& broker_;
    Match match_;
    PairLimits limits_;
    double started_;
    double lastHeard_;
    double lastSent_;
    bool heardHello_ = false;
    bool peerLeft_ = false;
    bool over_ = false;
    int refused_ = 0;
};

}  // namespace lobby
