#pragma once
// What the lobby needs of its broker: the waiting slots in a JetStream
// key-value bucket (read, compare-and-set writes, the first value after a
// revision) and mailboxes (plain subjects, each a bounded queue polled
// without blocking). The desktop reaches the broker through the NATS C client
// (NatsBroker.h), the page through its WebSocket listener (TextBroker.h).
// Everything here is called from one thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "LobbyAddress.h"

namespace lobby {

// A mailbox's queue: messages past these wait nowhere, they are dropped. It
// is emptied at every frame, and it is deep enough that a flood of noise from
// another client cannot push the pair's own messages out before that.
inline constexpr int kMailboxMessages = 4096;
inline constexpr int kMailboxBytes = 4 * 1024 * 1024;

// The lobby's bucket, as JetStream names it.
inline constexpr const char* kBucket = "lobby";
inline constexpr const char* kBucketStream = "KV_lobby";
// Past the longest wait a game allows (40 s): a waiter that died leaves
// nothing behind for long.
inline constexpr std::int64_t kSlotLifetimeNs = 60'000'000'000;
inline constexpr std::uint8_t kSlotHistory = 8;
inline constexpr std::int64_t kRequestTimeoutMs = 2'000;

class Mailbox {
public:
    virtual ~Mailbox() = default;
    // The next message waiting, without blocking.
    virtual std::optional<std::vector<std::uint8_t>> next() = 0;
    const std::string& subject() const { return subject_; }

protected:
    explicit Mailbox(std::string subject) : subject_(std::move(subject)) {}

private:
    std::string subject_;
};

struct SlotEntry {
    bool found = false;
    std::uint64_t revision = 0;
    std::vector<std::uint8_t> value;
};

class Broker {
public:
    virtual ~Broker() = default;

    // Reads what arrived and keeps the connection up, without blocking: for a
    // client without a thread of its own (the page's), once a frame.
    virtual void pump() {}
    virtual bool connected() const = 0;
    // How many times the connection has been lost so far (lost now and not
    // back yet counts as the loss it will be once back).
    virtual std::uint64_t losses() const = 0;

    // The slot's current value; nullopt when the bucket cannot be asked.
    virtual std::optional<SlotEntry> read(const std::string& key) = 0;
    // Writes `value` only if the slot is still at `revision` (0: only if it has
    // no value yet). The new revision, or nullopt when another write came first
    // or the bucket cannot be reached.
    virtual std::optional<std::uint64_t> write(const std::string& key, std::span<const std::uint8_t> value,
                                               std::uint64_t revision) = 0;
    // The first value written to the slot after `revision`: found false when
    // none was; nullopt when the bucket cannot be asked.
    virtual std::optional<SlotEntry> firstAfter(const std::string& key, std::uint64_t revision) = 0;

    virtual std::unique_ptr<Mailbox> openMailbox(const std::string& subject) = 0;
    virtual bool send(const std::string& subject, std::span<const std::uint8_t> bytes) = 0;
    // Pushes what was published out to the broker now.
    virtual void flush() = 0;
};

// The broker at `address`, through the client this build has (the desktop's
// NATS C client; the page's WebSocket). It connects in the background; null,
// with the reason, for an address this client cannot use.
std::unique_ptr<Broker> connectBroker(const Address& address, std::string& error);

}  // namespace lobby
