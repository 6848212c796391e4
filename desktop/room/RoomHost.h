#pragma once
// The desktop host's side of a versus room, as a phone's host app plays it:
// what the game's outgoing messages mean to the other player, and what the
// other player's frames mean to this game. Pure: it sees messages, frames and
// the connection's coming and going, and answers with frames to send and
// deliveries for the game's native entry points. It never touches a socket.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RoomWire.h"
#include "data/HostMessage.h"

namespace room {

enum class Role { Owner, Joiner };

// One call into the game's native entry points, made at the start of a frame.
struct Delivery {
    enum class Kind {
        Message,       // doneGooPlayMessage(bytes)
        SendMsg,       // doneGooPlaySendMsg(code)
        OtherName,     // doneGooPlayOtherName(bytes)
        EnemyNation,   // doneGooPlayEnemyNation(bytes)
        EnemyWinLose,  // doneGooPlayEnemyWinLose(first, second)
    };
    Kind kind = Kind::Message;
    std::vector<std::uint8_t> bytes;
    int first = 0;
    int second = 0;

    bool operator==(const Delivery&) const = default;
};

// The game's outgoing messages the room answers are named in
// data/HostMessage.h (hostmsg::kMsgVersus, kMsgVersusIntroTick, ...).
namespace code {
// The sent-message report that, with the other player's 'b', starts a match.
inline constexpr int kMatchReport = 200;
}  // namespace code

// Stages a room may pick: the Multi level files 1 to kMaxStage exist, and a
// stage travels to the game as one signed byte.
inline constexpr int kMaxStage = 127;

struct Profile {
    std::string name;
    std::string nation;
    int wins = 0;
    int losses = 0;
};

class RoomHost {
public:
    // `pickStage` gives the stage of each match (room owner only); it is
    // clamped to 1..kMaxStage.
    RoomHost(Role role, Profile self, std::function<int()> pickStage);

    // The connection to the other host came up: introduce this player.
    void connected();
    // The connection is gone (closed, broken, silent or misbehaving): the
    // other player dropped and left.
    void disconnected();
    // A frame from the other host. False when it breaks the protocol; the
    // caller then closes the connection.
    bool onFrame(const Frame& frame);
    // The game's doJniMessage(code, value, extra).
    void onGameMessage(int code, int value, int extra);

    // What to send and what to deliver, oldest first; taking empties them.
    std::vector<std::vector<std::uint8_t>> takeOutgoing();
    std::vector<Delivery> takeDeliveries();

    bool peerPresent() const { return peerPresent_; }
    // How many times another player has joined (said hello) so far.
    int joins() const { return joins_; }
    Role role() const { return role_; }

private:
    void send(std::vector<std::uint8_t> frame);
    void deliverMessage(std::initializer_list<std::uint8_t> bytes);
    void maybeStartMatch();
    void maybeSendStage();

    Role role_;
    Profile self_;
    std::function<int()> pickStage_;
    bool peerPresent_ = false;
    int joins_ = 0;
    bool localWants_ = false;
    bool peerWants_ = false;
    bool localReady_ = false;
    bool peerReady_ = false;
    std::vector<std::vector<std::uint8_t>> outgoing_;
    std::vector<Delivery> deliveries_;
};

}  // namespace room
