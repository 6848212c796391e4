#pragma once
// The lobby's broker through Debian's NATS C client (the desktop's): it
// connects and reconnects in the background; everything here is called from
// one thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Broker.h"
#include "LobbyAddress.h"

struct __natsConnection;
struct __natsSubscription;
struct __jsCtx;
struct __kvStore;

namespace lobby {

class NatsBroker : public Broker {
public:
    // Starts connecting to `address` (nats:// only here); a broker that is not
    // there yet is tried again in the background. Null, with the reason, for
    // an address this client cannot use.
    static std::unique_ptr<NatsBroker> connect(const Address& address, std::string& error);
    ~NatsBroker() override;
    NatsBroker(const NatsBroker&) = delete;
    NatsBroker& operator=(const NatsBroker&) = delete;

    bool connected() const override;
    std::uint64_t losses() const override;
    std::optional<SlotEntry> read(const std::string& key) override;
    std::optional<std::uint64_t> write(const std::string& key, std::span<const std::uint8_t> value,
                                       std::uint64_t revision) override;
    std::optional<SlotEntry> firstAfter(const std::string& key, std::uint64_t revision) override;
    std::unique_ptr<Mailbox> openMailbox(const std::string& subject) override;
    bool send(const std::string& subject, std::span<const std::uint8_t> bytes) override;
    void flush() override;

private:
    NatsBroker() = default;
    bool openBucket();

    __natsConnection* connection_ = nullptr;
    __jsCtx* js_ = nullptr;
    __kvStore* kv_ = nullptr;
    std::uint64_t bucketEpoch_ = ~std::uint64_t{0};
};

}  // namespace lobby
