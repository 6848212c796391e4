#pragma once
// The runner's versus lobby: instead of a room whose address the players
// share, a NATS broker where whoever presses VS MATCH is paired with the next
// player waiting (lobby/Pairing.h), optionally only with those who gave the
// same room code. Each pair then plays the desktop room's rules
// (room/RoomHost.h) over a sealed link (lobby/PairLink.h), so the game sees
// the same native calls in the same order as with a room.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/HostCalls.h"
#include "lobby/LobbyAddress.h"
#include "lobby/Broker.h"
#include "lobby/PairLink.h"
#include "lobby/Pairing.h"
#include "room/RoomHost.h"

namespace desktop {

struct VersusLobbySettings {
    lobby::Address address;
    std::string roomCode;           // "" pairs with anyone
    room::Profile self;             // the player's name and nation; the record comes from the game
    std::optional<int> fixedStage;  // this Multi stage, when the other player asks for one too
    // Tells the player, in the window, what became of the lobby (may be empty).
    std::function<void(const std::string& text)> notice;
};

class VersusLobby {
public:
    static std::unique_ptr<VersusLobby> open(const VersusLobbySettings& settings, std::string& error);
    ~VersusLobby();

    std::shared_ptr<engine::HostCallService> inFrontOf(std::shared_ptr<engine::HostCallService> inner);

    // One step of the lobby, then what arrived goes to the game (start of a frame).
    void pump();
    // As VersusRoom's: until a pair was made and the other said hello since the
    // previous such wait; until a byte message with this opcode arrived.
    bool awaitJoined(double seconds);
    bool awaitMessage(std::uint8_t opcode, double seconds);

private:
    explicit VersusLobby(const VersusLobbySettings& settings, std::unique_ptr<lobby::Broker> broker);
    void onGameMessage(int code, int value, int extra);
    void seek();
    void dissolve();
    void lobbyLost();
    void takeDeliveries();
    void queue(room::Delivery delivery);
    void reportSignIn();
    void tell(const std::string& text);
    void step();

    VersusLobbySettings settings_;
    std::unique_ptr<lobby::Broker> broker_;
    lobby::Pairing pairing_;
    std::unique_ptr<room::RoomHost> host_;
    std::unique_ptr<lobby::PairLink> link_;
    room::Profile self_;
    bool wantsMatch_ = false;   // VS MATCH pressed, no match started since
    bool signedIn_ = false;     // as last reported to the game
    bool reported_ = false;
    std::uint64_t lossesSeen_ = 0;
    bool endMatch_ = false;     // the lobby went away: end what is on, with no result
    std::deque<room::Delivery> pending_;
    std::deque<std::uint8_t> arrivals_;
    int joins_ = 0;
    int refused_ = 0;  // messages of pairs that did not open (forged, replayed, foreign)
    int hostJoins_ = 0;  // the current pair's host's joins already counted
    int joinsAwaited_ = 0;
};

}  // namespace desktop
