#pragma once
// The TCP side of a versus room: the owner listens for one joiner, the joiner
// connects (and connects again after losing the room). Every step is
// non-blocking and bounded, so polling it once a frame never holds a frame
// up: a peer that floods, stalls, goes silent or breaks the framing is cut
// off, and the room host hears that the other player is gone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "PeerWatch.h"
#include "RoomHost.h"

namespace room {

struct Endpoint {
    std::string host;        // an address or a name; "127.0.0.1" by default
    std::uint16_t port = 0;  // 0 for the owner: any free port
};

// "PORT", "ADDRESS:PORT" or "[IPv6]:PORT"; a joiner's endpoint must name a
// port from 1 up. Empty error on success.
Endpoint parseEndpoint(const std::string& text, bool portMayBeZero, std::string& error);

struct LinkLimits {
    std::size_t maxPendingOutput = 64 * 1024;  // a peer that reads nothing is cut off past this
    std::size_t readPerPoll = 4096;            // bytes taken from the socket per poll
    int framesPerPoll = 64;                    // frames handed to the host per poll
    double pingSeconds = 1.0;                  // a quiet link sends a ping this often
    PeerDeadlines deadlines;                   // hello, each frame, and whole frames this often
    double retrySeconds = 0.5;                 // a joiner tries again this long after a failure
};

class RoomLink {
public:
    // The owner's side: listens at `at` (port 0 picks a free one).
    static std::unique_ptr<RoomLink> listen(const Endpoint& at, std::string& error, LinkLimits limits = {});
    // The joiner's side: connects to `to` (resolved here, once).
    static std::unique_ptr<RoomLink> join(const Endpoint& to, std::string& error, LinkLimits limits = {});
    ~RoomLink();
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;

    // One step at monotonic time `now` (seconds): accept or connect, read,
    // hand frames to `host`, write what it wants sent, keep the link alive.
    void poll(RoomHost& host, double now);

    // Ends the connection to a peer that misbehaves beyond what the link sees
    // (a flood its user cannot take): the host hears the peer is gone.
    void cutOff(RoomHost& host, double now);

    bool connected() const { return peer_ >= 0 && !connecting_; }
    // The owner's listening port (the one chosen when 0 was asked for).
    std::uint16_t port() const { return port_; }

private:
    RoomLink(int listener, std::uint16_t port, LinkLimits limits);
    void startConnect(double now);
    void finishConnect(RoomHost& host, double now);
    void acceptPeer(RoomHost& host, double now);
    void becomeConnected(RoomHost& host, double now);
    void drop(RoomHost& host, double now);
    bool readFrames(RoomHost& host, double now);
    bool writePending(RoomHost& host, double now);

    int listener_ = -1;
    int peer_ = -1;
    bool connecting_ = false;
    std::uint16_t port_ = 0;
    LinkLimits limits_;
    std::string joinAddress_;  // the resolved sockaddr of the room, for a joiner
    double retryAt_ = 0.0;
    double lastSent_ = 0.0;
    PeerWatch watch_;
    FrameReader reader_;
    std::string pendingOutput_;
};

}  // namespace room
