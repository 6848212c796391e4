/*
 * Turns two streams of events, the local game's messages and the other player's frames, into two
 * queues: frames to send and deliveries for the game. The caller drains these with takeOutgoing()
 * and takeDeliveries(). After connected() a peer counts as present only once its hello decodes,
 * and the frames that steer a match are refused before that. A match and its stage each wait for a
 * pair of flags, one set by the local game and one by a peer frame. Whichever arrives second
 * completes the pair, so the order of the two does not matter.
 */
#include "RoomHost.h"

#include <algorithm>
#include <utility>

namespace room {
namespace {

Delivery bytesDelivery(Delivery::Kind kind, const std::string& text) {
    Delivery d;
    d.kind = kind;
    d.bytes.assign(text.begin(), text.end());
    return d;
}

Delivery winLose(int wins, int losses) {
    Delivery d;
    d.kind = Delivery::Kind::EnemyWinLose;
    d.first = wins;
    d.second = losses;
    return d;
}

}  // namespace

RoomHost::RoomHost(Role role, Profile self, std::function<int()> pickStage)
    : role_(role), self_(std::move(self)), pickStage_(std::move(pickStage)) {}

void RoomHost::connected() {
    // Peer state starts over with each connection. peerPresent_ stays false until the newcomer's
    // own hello has been decoded.
    peerPresent_ = false;
    peerWants_ = false;
    peerReady_ = false;
    send(encodeHello({self_.name, self_.nation, self_.wins, self_.losses}));
    // A player already waiting asks again, so the newcomer learns of it.
    if (localWants_) send(encodeFrame(FrameType::Want));
}

void RoomHost::disconnected() {
    // Remembered before the flags are cleared, because it decides below whether the game hears of
    // a loss. localWants_ is left alone, so a player still waiting is announced again by
    // connected().
    const bool wasPresent = peerPresent_;
    peerPresent_ = false;
    peerWants_ = false;
    peerReady_ = false;
    localReady_ = false;
    // A connection that ended before its hello was never announced to the game, so there is
    // nothing to take back.
    if (!wasPresent) return;
    // The game's own outcome of a player who vanished: dropped ('j'), then
    // gone from the room ('k'), which decides the match for this player.
    deliverMessage({'j'});
    deliverMessage({'k'});
}

bool RoomHost::onFrame(const Frame& frame) {
    // Before the hello only pings are let through. Any other type, even one unknown to this host,
    // returns false here, while after the hello an unknown type is ignored.
    if (!peerPresent_) {
        if (frame.type == FrameType::Ping) return true;
        if (frame.type != FrameType::Hello) return false;
        const auto hello = decodeHello(frame.body);
        if (!hello) return false;
        peerPresent_ = true;
        ++joins_;
        deliveries_.push_back(bytesDelivery(Delivery::Kind::OtherName, hello->name));
        deliveries_.push_back(bytesDelivery(Delivery::Kind::EnemyNation, hello->nation));
        deliveries_.push_back(winLose(hello->wins, hello->losses));
        return true;
    }
    switch (frame.type) {
    case FrameType::Hello: return false;  // said once per connection
    case FrameType::Ping: return frame.body.empty();
    case FrameType::Want:
        // Frames without a payload must have an empty body; extra bytes count as a broken
        // protocol.
        if (!frame.body.empty()) return false;
        peerWants_ = true;
        maybeStartMatch();
        return true;
    case FrameType::Cancel:
        if (!frame.body.empty()) return false;
        peerWants_ = false;
        return true;
    case FrameType::Ready:
        if (!frame.body.empty()) return false;
        peerReady_ = true;
        maybeSendStage();
        return true;
    case FrameType::Stage: {
        // Only the room's owner chooses the stage.
        const auto stage = decodeByte(frame.body);
        // decodeByte yields nothing unless the body is exactly one byte. The range test keeps the
        // value within what fits a signed byte, so 0 and 128 are both refused.
        if (!stage || role_ != Role::Joiner || *stage < 1 || *stage > kMaxStage) return false;
        deliverMessage({'f', *stage});
        return true;
    }
    case FrameType::Count: {
        const auto count = decodeByte(frame.body);
        if (!count || *count > 127) return false;
        deliverMessage({'g', *count});
        return true;
    }
    case FrameType::Finish:
        if (!frame.body.empty()) return false;
        deliverMessage({'l'});
        return true;
    case FrameType::Leave:
        if (!frame.body.empty()) return false;
        // The peer left the match but not the room: peerPresent_ stays true, so a later Want can
        // start a rematch without a new hello.
        peerWants_ = false;
        peerReady_ = false;
        deliverMessage({'k'});
        return true;
    case FrameType::Record: {
        const auto record = decodeRecord(frame.body);
        if (!record) return false;
        deliveries_.push_back(winLose(record->first, record->second));
        return true;
    }
    }
    // A type this host does not know: a newer peer; ignore it.
    return true;
}

void RoomHost::onGameMessage(int messageCode, int value, int extra) {
    switch (messageCode) {
    case hostmsg::kMsgVersus:
    case hostmsg::kMsgFriends:
    case hostmsg::kMsgInvitations:
    case hostmsg::kMsgVersusRetry:
        localWants_ = true;
        // A new request begins a new round, so a ready mark left from an earlier intro must not
        // count towards it.
        localReady_ = false;
        if (peerPresent_) send(encodeFrame(FrameType::Want));
        maybeStartMatch();
        break;
    case hostmsg::kMsgVersusWaitTimeout:
        localWants_ = false;
        if (peerPresent_) send(encodeFrame(FrameType::Cancel));
        break;
    case hostmsg::kMsgVersusIntroTick:
        localReady_ = true;
        if (peerPresent_) send(encodeFrame(FrameType::Ready));
        maybeSendStage();
        break;
    case hostmsg::kMsgVersusCorrectCount:
        // The clamp comes before the narrowing cast, so 200 goes out as 127 and -3 as 0. A
        // receiving host refuses counts above 127, which would cost the connection.
        if (peerPresent_) send(encodeByte(FrameType::Count, static_cast<std::uint8_t>(std::clamp(value, 0, 127))));
        break;
    case hostmsg::kMsgVersusWin:
        if (peerPresent_) send(encodeFrame(FrameType::Finish));
        break;
    case hostmsg::kMsgVersusLeave:
        localWants_ = false;
        localReady_ = false;
        if (peerPresent_) send(encodeFrame(FrameType::Leave));
        break;
    case hostmsg::kMsgMultiScore:
        // Stored even with no peer present, because the next hello carries these numbers.
        self_.wins = value;
        self_.losses = extra;
        if (peerPresent_) send(encodeRecord(value, extra));
        break;
    default: break;
    }
}

void RoomHost::maybeStartMatch() {
    if (!(peerPresent_ && localWants_ && peerWants_)) return;
    // Both wants are used up, so one pair of requests gives one match and a rematch needs both
    // players to ask again. Clearing the ready flags makes the stage wait for the intros of this
    // match.
    localWants_ = false;
    peerWants_ = false;
    localReady_ = false;
    peerReady_ = false;
    // The game starts when its sent report and the other player's 'b' are both
    // at the heads of its queues.
    Delivery sent;
    sent.kind = Delivery::Kind::SendMsg;
    sent.first = code::kMatchReport;
    deliveries_.push_back(sent);
    deliverMessage({'b'});
}

void RoomHost::maybeSendStage() {
    // Only the owner gets past this test. The joiner's game receives its 'f' from the Stage frame
    // instead, so both games get the same number.
    if (role_ != Role::Owner || !(peerPresent_ && localReady_ && peerReady_)) return;
    localReady_ = false;
    peerReady_ = false;
    // Without a picker the stage is 1. A picker's 0 becomes 1 and its 200 becomes 127, which keeps
    // the joiner from refusing the frame.
    const int stage = std::clamp(pickStage_ ? pickStage_() : 1, 1, kMaxStage);
    send(encodeByte(FrameType::Stage, static_cast<std::uint8_t>(stage)));
    deliverMessage({'f', static_cast<std::uint8_t>(stage)});
}

void RoomHost::send(std::vector<std::uint8_t> frame) { outgoing_.push_back(std::move(frame)); }

void RoomHost::deliverMessage(std::initializer_list<std::uint8_t> bytes) {
    Delivery d;
    d.kind = Delivery::Kind::Message;
    d.bytes.assign(bytes.begin(), bytes.end());
    deliveries_.push_back(std::move(d));
}

// The exchange leaves an empty queue behind, so each frame is handed out once.
std::vector<std::vector<std::uint8_t>> RoomHost::takeOutgoing() { return std::exchange(outgoing_, {}); }

std::vector<Delivery> RoomHost::takeDeliveries() { return std::exchange(deliveries_, {}); }

}  // namespace room
