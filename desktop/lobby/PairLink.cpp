/*
 * Runs a room host over sealed messages that two players exchange through the broker. After begin
 * the caller repeats poll, which opens waiting messages, hands their frames to the host, checks
 * the time limits and sends what the host has queued. Once over_ is set, poll returns false and
 * leave and cutOff do nothing. Times are seconds on the caller's clock.
 */
#include "PairLink.h"

namespace lobby {

std::optional<room::Frame> singleFrame(std::span<const std::uint8_t> body) {
    room::FrameReader reader;
    reader.feed(body);
    auto frame = reader.next();
    if (!frame || reader.buffered() != 0) return std::nullopt;
    return frame;
}

PairLink::PairLink(Broker& broker, Match match, double now, PairLimits limits)
    : broker_(broker), match_(std::move(match)), limits_(limits), started_(now), lastHeard_(now), lastSent_(now) {}

void PairLink::begin(room::RoomHost& host, double now) {
    host.connected();
    sendRoomFrames(host, now);
}

// Anything sent here also postpones the next ping.
void PairLink::sendRoomFrames(room::RoomHost& host, double now) {
    for (const auto& frame : host.takeOutgoing()) {
        broker_.send(match_.peerMailbox, match_.channel->seal(SessionKind::Room, frame));
        lastSent_ = now;
    }
}

// Frames still queued are thrown away, as nobody is left to read them. The result is always false,
// so poll can return it directly.
bool PairLink::end(room::RoomHost& host, bool tellHost) {
    over_ = true;
    // A peer that said it left has been counted out already; one that was
    // never heard from was never there.
    if (tellHost && heardHello_ && !peerLeft_) host.disconnected();
    host.takeOutgoing();
    return false;
}

void PairLink::leave() {
    if (over_) return;
    over_ = true;
    broker_.send(match_.peerMailbox, match_.channel->seal(SessionKind::Bye));
    // Pushes the bye out now, in case the caller drops the connection next.
    broker_.flush();
}

void PairLink::cutOff(room::RoomHost& host) {
    if (over_) return;
    broker_.send(match_.peerMailbox, match_.channel->seal(SessionKind::Bye));
    end(host, true);
}

bool PairLink::poll(room::RoomHost& host, double now) {
    if (over_) return false;
    // Messages that do not open (noise, replays) are read away without
    // counting against the pair's own, so a flood cannot hold those back.
    int opened = 0;
    for (int read = 0; read < kMailboxMessages && opened < limits_.messagesPerPoll; ++read) {
        const auto bytes = match_.mailbox->next();
        if (!bytes) break;
        const auto message = match_.channel->open(*bytes);
        if (!message) {
            ++refused_;
            continue;
        }
        ++opened;
        // Only messages that open count as a sign of life; refused ones cannot keep a silent pair
        // going.
        lastHeard_ = now;
        if (message->kind == SessionKind::Bye) return end(host, true);
        if (message->kind != SessionKind::Room) continue;
        const auto frame = singleFrame(message->body);
        if (!frame) return end(host, true);
        if (frame->type == room::FrameType::Hello) heardHello_ = true;
        if (!host.onFrame(*frame)) return end(host, true);
        if (frame->type == room::FrameType::Leave) peerLeft_ = true;
    }
    // By default a pair without a hello ends after 3 seconds, whatever else arrived.
    if (!heardHello_ && now - started_ >= limits_.helloSeconds) return end(host, false);
    if (now - lastHeard_ >= limits_.silentSeconds) return end(host, true);
    if (now - lastSent_ >= limits_.pingSeconds) {
        broker_.send(match_.peerMailbox, match_.channel->seal(SessionKind::Room, room::encodeFrame(room::FrameType::Ping)));
        lastSent_ = now;
    }
    sendRoomFrames(host, now);
    return true;
}

}  // namespace lobby
