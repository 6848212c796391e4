#pragma once
// The lobby's broker spoken to in the NATS text protocol (NatsWire.h) over a
// byte stream the caller provides: the page's WebSocket, or a TCP socket. It
// does what the C client does for the desktop (NatsBroker.h) with the same
// subjects and bucket, so a page and a desktop runner pair in one lobby:
// bucket requests go to JetStream's API with a reply inbox and wait for the
// answer; compare-and-set writes carry Nats-Expected-Last-Subject-Sequence;
// a connection that is lost is tried again in the background.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Broker.h"
#include "NatsWire.h"

namespace lobby {

// A byte stream to the broker. The broker calls it from its one thread.
class Transport {
public:
    enum class State { Connecting, Open, Closed };
    virtual ~Transport() = default;
    // A new connection (whatever was open before is closed).
    virtual void open() = 0;
    virtual void close() = 0;
    virtual State state() const = 0;
    virtual bool send(const std::vector<std::uint8_t>& bytes) = 0;
    // What arrived since the last call, without blocking.
    virtual std::vector<std::uint8_t> receive() = 0;
    // Lets time pass while bytes come in: at most `ms` milliseconds (it may
    // return as soon as something arrives).
    virtual void wait(int ms) = 0;
    virtual double now() const = 0;  // seconds, monotonic
};

struct TextBrokerLimits {
    int requestMs = static_cast<int>(kRequestTimeoutMs);
    double reconnectSeconds = 0.25;
    double pingSeconds = 2.0;
    int pingsOut = 2;  // unanswered pings past this: the connection is lost
};

class TextBroker : public Broker {
public:
    // Starts connecting at once; nothing blocks until a bucket request.
    TextBroker(std::unique_ptr<Transport> transport, natswire::ConnectOptions options, TextBrokerLimits limits = {});
    ~TextBroker() override;
    TextBroker(const TextBroker&) = delete;
    TextBroker& operator=(const TextBroker&) = delete;

    bool connected() const override { return established_; }
    std::uint64_t losses() const override { return losses_; }
    std::optional<SlotEntry> read(const std::string& key) override;
    std::optional<std::uint64_t> write(const std::string& key, std::span<const std::uint8_t> value,
                                       std::uint64_t revision) override;
    std::optional<SlotEntry> firstAfter(const std::string& key, std::uint64_t revision) override;
    std::unique_ptr<Mailbox> openMailbox(const std::string& subject) override;
    bool send(const std::string& subject, std::span<const std::uint8_t> bytes) override;
    void flush() override;

    void pump() override;
    // Why the last connection ended ("" while none has).
    const std::string& lastFault() const { return fault_; }

private:
    struct Queue {
        std::deque<std::vector<std::uint8_t>> messages;
        std::size_t bytes = 0;
    };
    class TextMailbox;
    friend class TextMailbox;

    void lose(const std::string& why);
    void handle(natswire::Event event);
    bool openBucket();
    // The broker's answer to a request on `subject`; nullopt when none came in time.
    std::optional<natswire::Message> request(const std::string& subject, std::span<const std::uint8_t> payload,
                                             const natswire::Headers& headers = {});
    void closeMailbox(std::uint64_t sid);
    bool put(const std::vector<std::uint8_t>& bytes);

    std::unique_ptr<Transport> transport_;
    natswire::ConnectOptions options_;
    TextBrokerLimits limits_;
    natswire::Reader reader_;
    bool greeted_ = false;      // CONNECT sent on this connection
    bool established_ = false;  // and answered
    std::uint64_t losses_ = 0;
    std::uint64_t bucketEpoch_ = ~std::uint64_t{0};
    double nextAttempt_ = 0.0;
    double lastPing_ = 0.0;
    int pingsOut_ = 0;
    std::uint64_t pongs_ = 0;
    std::string inbox_;  // "_INBOX.<random>": replies come to inbox_.<n>
    std::uint64_t nextRequest_ = 0;
    std::map<std::string, natswire::Message> replies_;
    std::uint64_t nextSid_ = 2;  // 1 is the inbox's
    std::map<std::uint64_t, std::string> mailboxSubjects_;
    std::map<std::uint64_t, Queue> queues_;
    std::string fault_;
};

// What the bucket's JetStream answers hold: a publish acknowledgement's
// sequence, nullopt for an error or anything else.
std::optional<std::uint64_t> ackSequence(std::string_view json);
// Whether a stream API answer reports an error.
bool apiError(std::string_view json);

}  // namespace lobby
