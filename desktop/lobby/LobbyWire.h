#pragma once
// What lobby players write into the broker and send each other (see
// LOBBY_PROTOCOL.md): the waiting slot's values, the offer a claimer sends
// the waiter, and the sealed messages of a pair. Pure apart from libsodium:
// bytes in, checked values out; anything malformed or unauthentic is
// refused, never trusted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lobby {

using Key = std::array<std::uint8_t, 32>;
using MailboxId = std::array<std::uint8_t, 16>;

// Libsodium's start; false when it cannot run on this machine.
bool cryptoReady();

// A room is its code ("" for everyone): the slot's key name in the bucket and
// the key that seals what is written there and the offers, so that someone
// without the code can neither find nor read nor answer a waiting friend.
struct RoomKeys {
    std::string slot;  // "w." + hex of a hash of the code
    Key seal{};
};
RoomKeys roomKeys(std::string_view code);

// The mailbox subject of a player's search: "lobby.p." + 32 hex digits.
std::string mailboxSubject(const MailboxId& id);

// A key pair for one search (the waiter's or the claimer's).
struct KeyPair {
    Key publicKey{};
    Key secretKey{};
};
KeyPair newKeyPair();
MailboxId newMailboxId();

// What the waiting slot holds.
struct SlotValue {
    enum class Kind { Free, Waiting, Claimed };
    Kind kind = Kind::Free;
    Key waiter{};       // Waiting and Claimed: the waiter's public key
    MailboxId mailbox{};  // Waiting: where the waiter takes offers
    std::uint8_t stage = 0;  // Waiting: the Multi stage the waiter asked for (0: none)
    Key claimer{};      // Claimed: the claimer's public key
};
std::vector<std::uint8_t> encodeSlot(const RoomKeys& room, const SlotValue& value);
// Anything that is not a sealed value of this room reads as Free: a slot
// written by someone else is taken over, never obeyed.
SlotValue decodeSlot(const RoomKeys& room, std::span<const std::uint8_t> bytes);

// The claimer's offer, sent to the waiter's mailbox after its claim.
struct Offer {
    Key waiter{};
    Key claimer{};
    MailboxId mailbox{};  // the claimer's mailbox
    std::uint8_t stage = 0;
};
std::vector<std::uint8_t> encodeOffer(const RoomKeys& room, const Offer& offer);
std::optional<Offer> decodeOffer(const RoomKeys& room, std::span<const std::uint8_t> bytes);

// The two keys of a pair, one per direction, from the key exchange.
struct SessionKeys {
    Key receive{};
    Key transmit{};
};
// The waiter is the exchange's server, the claimer its client. Nullopt for a
// peer key libsodium refuses.
std::optional<SessionKeys> waiterKeys(const KeyPair& self, const Key& claimer);
std::optional<SessionKeys> claimerKeys(const KeyPair& self, const Key& waiter);

// What a pair's messages carry, sealed.
enum class SessionKind : std::uint8_t {
    Accept = 'A',  // waiter to claimer: the pair is made
    Room = 'R',    // one room frame (desktop/ROOM_PROTOCOL.md), length included
    Bye = 'B',     // the sender leaves the pair
};
struct SessionMessage {
    SessionKind kind = SessionKind::Bye;
    std::vector<std::uint8_t> body;
};

inline constexpr std::size_t kMaxMessageBytes = 1024;

// Seals and opens a pair's messages: each carries its counter, the nonce is
// the counter, and a message whose counter is not above the last one opened
// (a replay, or one from before) is refused like a forged one.
class SealedChannel {
public:
    explicit SealedChannel(const SessionKeys& keys) : keys_(keys) {}
    std::vector<std::uint8_t> seal(SessionKind kind, std::span<const std::uint8_t> body = {});
    std::optional<SessionMessage> open(std::span<const std::uint8_t> bytes);

private:
    SessionKeys keys_;
    std::uint64_t sent_ = 0;
    std::uint64_t opened_ = 0;
};

}  // namespace lobby
