/*
 * Reaches a NATS server through its C client and offers two things over one connection: versioned
 * slots in a JetStream key/value bucket, and plain messages by publish and subscription. connect
 * sets up the options, the connection and the JetStream context, but not the bucket. read, write
 * and firstAfter each go through openBucket first, which opens the bucket on demand and again
 * whenever losses() has moved since the last opening. Mailboxes and send use the connection
 * directly and need no bucket.
 */
#include "NatsBroker.h"

#include <nats/nats.h>

#include <utility>

namespace lobby {
namespace {

// A mailbox on a subscription of the C client's.
class NatsMailbox : public Mailbox {
public:
    // Takes over the subscription: the destructor unsubscribes and destroys it, which is why
    // copying is ruled out.
    NatsMailbox(natsSubscription* sub, std::string subject) : Mailbox(std::move(subject)), sub_(sub) {}
    ~NatsMailbox() override {
        natsSubscription_Unsubscribe(sub_);
        natsSubscription_Destroy(sub_);
    }
    NatsMailbox(const NatsMailbox&) = delete;
    NatsMailbox& operator=(const NatsMailbox&) = delete;

    // The timeout of 0 makes this a poll: it takes a message already queued in the client or
    // returns nullopt at once, so the caller's loop never blocks here.
    std::optional<std::vector<std::uint8_t>> next() override {
        natsMsg* msg = nullptr;
        if (natsSubscription_NextMsg(&msg, sub_, 0) != NATS_OK || msg == nullptr) return std::nullopt;
        const auto* data = reinterpret_cast<const std::uint8_t*>(natsMsg_GetData(msg));
        // The data belongs to the message, so it is copied out before the message is destroyed.
        std::vector<std::uint8_t> bytes(data, data + natsMsg_GetDataLength(msg));
        natsMsg_Destroy(msg);
        return bytes;
    }

private:
    natsSubscription* sub_;
};

void connectedInBackground(natsConnection*, void*) {}

}  // namespace

std::unique_ptr<NatsBroker> NatsBroker::connect(const Address& address, std::string& error) {
    if (address.scheme != "nats") {
        error = "the desktop runner reaches a lobby at nats:// only (ws:// and wss:// are for the browser build)";
        return nullptr;
    }
    natsOptions* options = nullptr;
    if (natsOptions_Create(&options) != NATS_OK) {
        error = "the lobby client cannot start";
        return nullptr;
    }
    const std::string url = address.url();
    natsOptions_SetURL(options, url.c_str());
    natsOptions_SetName(options, "sudoku");
    natsOptions_SetTimeout(options, kRequestTimeoutMs);
    natsOptions_SetAllowReconnect(options, true);
    // A negative maximum means the client never gives up trying to reconnect; the wait between
    // tries is in milliseconds.
    natsOptions_SetMaxReconnect(options, -1);
    natsOptions_SetReconnectWait(options, 250);
    // Nothing is kept for a broker that is away: a pair ends, it does not resume.
    natsOptions_SetReconnectBufSize(options, 64 * 1024);
    // A ping every 2 seconds with at most 2 unanswered lets the client notice a dead connection
    // within seconds, even when TCP reports nothing.
    natsOptions_SetPingInterval(options, 2'000);
    natsOptions_SetMaxPingsOut(options, 2);
    // With a call-back the first connection is tried in the background too,
    // and the runner starts at once.
    natsOptions_SetRetryOnFailedConnect(options, true, connectedInBackground, nullptr);
    // The object exists before its handles do, so each early return below releases whatever was
    // already made through the destructor, which accepts null handles.
    std::unique_ptr<NatsBroker> broker(new NatsBroker());
    const natsStatus status = natsConnection_Connect(&broker->connection_, options);
    // The connection keeps its own copy of the options, so they can go whether or not the connect
    // worked.
    natsOptions_Destroy(options);
    // NATS_NOT_YET_CONNECTED is no failure here: the client goes on trying in the background, and
    // connected() stays false until it gets through.
    if (status != NATS_OK && status != NATS_NOT_YET_CONNECTED) {
        error = std::string("the lobby client cannot connect: ") + natsStatus_GetText(status);
        return nullptr;
    }
    if (natsConnection_JetStream(&broker->js_, broker->connection_, nullptr) != NATS_OK) {
        error = "the lobby client cannot start JetStream";
        return nullptr;
    }
    return broker;
}

std::unique_ptr<Broker> connectBroker(const Address& address, std::string& error) {
    return NatsBroker::connect(address, error);
}

NatsBroker::~NatsBroker() {
    // The bucket and the JetStream context are built on the connection, so they go first and the
    // connection last.
    if (kv_ != nullptr) kvStore_Destroy(kv_);
    if (js_ != nullptr) jsCtx_Destroy(js_);
    if (connection_ != nullptr) {
        natsConnection_Close(connection_);
        natsConnection_Destroy(connection_);
    }
}

bool NatsBroker::connected() const { return natsConnection_Status(connection_) == NATS_CONN_STATUS_CONNECTED; }

// Counts finished reconnects plus one while a reconnect is under way, so the number moves when the
// connection drops and not again when it returns. With 2 reconnects behind it, a new drop gives 2
// + 1 = 3, and once back the client's own count is 3 and the extra is 0.
std::uint64_t NatsBroker::losses() const {
    natsStatistics* stats = nullptr;
    std::uint64_t reconnects = 0;
    if (natsStatistics_Create(&stats) == NATS_OK) {
        if (natsConnection_GetStats(connection_, stats) == NATS_OK) {
            natsStatistics_GetCounts(stats, nullptr, nullptr, nullptr, nullptr, &reconnects);
        }
        natsStatistics_Destroy(stats);
    }
    // Lost now and not back yet counts as the loss it will be once back.
    const bool away = natsConnection_Status(connection_) == NATS_CONN_STATUS_RECONNECTING;
    return reconnects + (away ? 1 : 0);
}

bool NatsBroker::openBucket() {
    // A restarted broker has lost the bucket (it lives in memory): open it
    // again after every loss of the connection.
    const std::uint64_t epoch = losses();
    // While the connection is away losses() is already one higher, so this shortcut fails and the
    // next check returns false instead of using a stale handle.
    if (kv_ != nullptr && epoch == bucketEpoch_) return true;
    if (!connected()) return false;
    if (kv_ != nullptr) {
        kvStore_Destroy(kv_);
        kv_ = nullptr;
    }
    kvConfig config;
    kvConfig_Init(&config);
    config.Bucket = kBucket;
    // A few values back, so that a waiter can tell which claim came first
    // even if someone wrote over it.
    config.History = kSlotHistory;
    config.TTL = kSlotLifetimeNs;
    // Sizes are in bytes: at most 512 for one value, 32 MiB for the whole bucket.
    config.MaxValueSize = 512;
    config.MaxBytes = 32 * 1024 * 1024;
    config.StorageType = js_MemoryStorage;
    config.Replicas = 1;
    if (js_CreateKeyValue(&kv_, js_, &config) != NATS_OK) {
        kv_ = nullptr;
        return false;
    }
    // Stored only after success, and with the count taken before the opening: a failed try is
    // repeated on the next call, and a drop during the opening still shows as a difference.
    bucketEpoch_ = epoch;
    return true;
}

// Three outcomes: nullopt when the broker gave no usable answer, an entry with found false when
// the key does not exist, and otherwise the value with the revision that write needs to replace
// it.
std::optional<SlotEntry> NatsBroker::read(const std::string& key) {
    if (!openBucket()) return std::nullopt;
    kvEntry* entry = nullptr;
    const natsStatus status = kvStore_Get(&entry, kv_, key.c_str());
    SlotEntry out;
    if (status == NATS_NOT_FOUND) return out;
    if (status != NATS_OK) {
        // Perhaps the bucket went with a restart nobody noticed: open it anew.
        bucketEpoch_ = ~std::uint64_t{0};
        return std::nullopt;
    }
    out.found = true;
    out.revision = kvEntry_Revision(entry);
    const auto* data = static_cast<const std::uint8_t*>(kvEntry_Value(entry));
    if (data != nullptr) out.value.assign(data, data + kvEntry_ValueLen(entry));
    kvEntry_Destroy(entry);
    return out;
}

// Compare and set: revision 0 creates the key and fails if it exists; any other revision must
// still be the key's latest. If two callers both read revision 7 and write with 7, one succeeds
// and the other gets nullopt. Nullopt also covers a broker out of reach, so the caller has to read
// again to tell the two apart.
std::optional<std::uint64_t> NatsBroker::write(const std::string& key, std::span<const std::uint8_t> value,
                                               std::uint64_t revision) {
    if (!openBucket()) return std::nullopt;
    std::uint64_t written = 0;
    const int size = static_cast<int>(value.size());
    const natsStatus status = revision == 0 ? kvStore_Create(&written, kv_, key.c_str(), value.data(), size)
                                            : kvStore_Update(&written, kv_, key.c_str(), value.data(), size, revision);
    if (status != NATS_OK) {
        nats_GetLastError(nullptr);
        return std::nullopt;
    }
    return written;
}

std::optional<SlotEntry> NatsBroker::firstAfter(const std::string& key, std::uint64_t revision) {
    if (!openBucket()) return std::nullopt;
    // A bucket's entries are messages of a stream, each key under the subject $KV.bucket.key, so
    // older values can be fetched by sequence number.
    const std::string subject = std::string("$KV.") + kBucket + "." + key;
    jsDirectGetMsgOptions options;
    jsDirectGetMsgOptions_Init(&options);
    // Together with NextBySubject this asks for the first message of this key at or after that
    // sequence; the + 1 skips the entry the caller already knows.
    options.Sequence = revision + 1;
    options.NextBySubject = subject.c_str();
    natsMsg* msg = nullptr;
    const natsStatus status = js_DirectGetMsg(&msg, js_, kBucketStream, nullptr, &options);
    SlotEntry out;
    if (status == NATS_NOT_FOUND) return out;
    if (status != NATS_OK) return std::nullopt;
    out.found = true;
    out.revision = revision + 1;
    const auto* data = reinterpret_cast<const std::uint8_t*>(natsMsg_GetData(msg));
    if (data != nullptr) out.value.assign(data, data + natsMsg_GetDataLength(msg));
    natsMsg_Destroy(msg);
    return out;
}

std::unique_ptr<Mailbox> NatsBroker::openMailbox(const std::string& subject) {
    natsSubscription* sub = nullptr;
    if (natsConnection_SubscribeSync(&sub, connection_, subject.c_str()) != NATS_OK) return nullptr;
    // Caps what the client queues between two calls of next(); beyond either limit it drops new
    // messages rather than growing.
    natsSubscription_SetPendingLimits(sub, kMailboxMessages, kMailboxBytes);
    return std::make_unique<NatsMailbox>(sub, subject);
}

// True means the client took the message, not that it arrived; during a reconnect it waits in the
// small reconnect buffer and fails once that is full.
bool NatsBroker::send(const std::string& subject, std::span<const std::uint8_t> bytes) {
    return natsConnection_Publish(connection_, subject.c_str(), bytes.data(), static_cast<int>(bytes.size())) ==
           NATS_OK;
}

// Blocks the caller for up to 500 ms until the server has answered for all that was sent before; a
// timeout is not reported.
void NatsBroker::flush() { natsConnection_FlushTimeout(connection_, 500); }

}  // namespace lobby
