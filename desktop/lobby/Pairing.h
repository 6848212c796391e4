#pragma once
// One player's way through the lobby from VS MATCH to a pair (the protocol
// is LOBBY_PROTOCOL.md's): take the room's waiting slot, or claim the player
// waiting there (the first write of that waiter's claim key, a
// compare-and-set) and offer to pair; the waiter checks the claim in the
// bucket and accepts with the first sealed message of the pair. Polled without blocking on anything but the bucket's short requests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LobbyWire.h"
#include "Broker.h"

namespace lobby {

struct PairingLimits {
    double claimSeconds = 2.0;   // a claimer waits this long for the waiter's accept
    double checkSeconds = 0.1;   // a waiter looks at its slot this often
    double retrySeconds = 0.2;   // after the bucket could not be reached
};

// What pairing hands on: the pair's sealed channel and where to reach the other.
struct Match {
    bool waiter = false;         // the waiter owns the room (picks the stage)
    std::uint8_t peerStage = 0;  // the stage the other asked for (0: none)
    std::string peerMailbox;
    std::unique_ptr<Mailbox> mailbox;  // this player's, where the pair's messages arrive
    std::unique_ptr<SealedChannel> channel;
};

class Pairing {
public:
    // `stage`: the Multi stage this player asks for (0: none).
    Pairing(Broker& broker, RoomKeys room, std::uint8_t stage, PairingLimits limits = {});
    ~Pairing();

    // VS MATCH: look for another player (again, if already looking).
    void start(double now);
    // The player stopped waiting: leave the slot; nobody is handed this player.
    void cancel();
    void poll(double now);

    bool searching() const { return state_ != State::Idle; }
    // "idle", "looking", "waiting" or "claiming", for reports.
    const char* stateName() const;
    // The pair, once made (taking it ends the search).
    std::optional<Match> takeMatch();

private:
    enum class State { Idle, Looking, Waiting, Claiming };
    void enter(double now);
    void look(double now);
    void pollWaiting(double now);
    void pollClaiming(double now);
    bool takeSlot(const SlotEntry& entry);
    void leaveSlot();
    std::string claimKey(const Key& waiter) const;
    // Who claimed this waiter first, if anyone did.
    std::optional<Key> claimer();

    Broker& broker_;
    RoomKeys room_;
    std::uint8_t stage_;
    PairingLimits limits_;
    State state_ = State::Idle;
    KeyPair keys_;
    MailboxId mailboxId_{};
    std::unique_ptr<Mailbox> mailbox_;
    std::uint64_t slotRevision_ = 0;  // Waiting: the revision of this player's value
    double nextLook_ = 0.0;
    int racesLost_ = 0;
    double claimedAt_ = -1.0;       // Waiting: when the slot was first seen claimed
    double deadline_ = 0.0;          // Claiming: the accept must come by then
    std::uint8_t waiterStage_ = 0;
    std::string waiterMailbox_;
    std::unique_ptr<SealedChannel> channel_;  // Claiming: the pair's, if accepted
    std::optional<Match> match_;
};

}  // namespace lobby
