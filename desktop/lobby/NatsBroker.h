#pragma once
// The lobby's broker connection (Debian's NATS C client): the waiting slots
// in a JetStream key-value bucket, compare-and-set writes, and mailboxes
// (plain subjects, each a bounded queue polled without blocking). The client
// connects and reconnects in the background; everything here is called from
// one thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "LobbyAddress.h"

struct __natsConnection;
struct __natsSubscription;
struct __jsCtx;
struct __kvStore;

namespace lobby {

// A mailbox's queue: messages past these wait nowhere, they are dropped. It
// is emptied at every frame, and it is deep enough that a flood of noise from
// another client cannot push the pair's own messages out before that.
inline constexpr int kMailboxMessages = 4096;
inline constexpr int kMailboxBytes = 4 * 1024 * 1024;

class Mailbox {
public:
    ~Mailbox();
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;
    // The next message waiting, without blocking.
    std::optional<std::vector<std::uint8_t>> next();
    const std::string& subject() const { return subject_; }

private:
    friend class NatsBroker;
    Mailbox(__natsSubscription* sub, std::string subject) : sub_(sub), subject_(std::move(subject)) {}
    __natsSubscription* sub_;
    std::string subject_;
};

struct SlotEntry {
    bool found = false;
    std::uint64_t revision = 0;
    std::vector<std::uint8_t> value;
};

class NatsBroker {
public:
    // Starts connecting to `address` (nats:// only here); a broker that is not
    // there yet is tried again in the background. Null, with the reason, for
    // an address this client cannot use.
    static std::unique_ptr<NatsBroker> connect(const Address& address, std::string& error);
    ~NatsBroker();
    NatsBroker(const NatsBroker&) = delete;
    NatsBroker& operator=(const NatsBroker&) = delete;

    bool connected() const;
    // How many times the connection has been lost so far.
    std::uint64_t losses() const;

    // The slot's current value; nullopt when the bucket cannot be asked.
    std::optional<SlotEntry> read(const std::string& key);
    // Writes `value` only if the slot is still at `revision` (0: only if it has
    // no value yet). The new revision, or nullopt when another write came first
    // or the bucket cannot be reached.
    std::optional<std::uint64_t> write(const std::string& key, std::span<const std::uint8_t> value,
                                       std::uint64_t revision);

    // The first value written to the slot after `revision`: found false when
    // none was; nullopt when the bucket cannot be asked.
    std::optional<SlotEntry> firstAfter(const std::string& key, std::uint64_t revision);

    std::unique_ptr<Mailbox> openMailbox(const std::string& subject);
    bool send(const std::string& subject, std::span<const std::uint8_t> bytes);
    // Pushes what was published out to the broker now.
    void flush();

private:
    NatsBroker() = default;
    bool openBucket();

    __natsConnection* connection_ = nullptr;
    __jsCtx* js_ = nullptr;
    __kvStore* kv_ = nullptr;
    std::uint64_t bucketEpoch_ = ~std::uint64_t{0};
};

}  // namespace lobby
