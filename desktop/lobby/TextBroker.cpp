/*
 * Keeps one connection to the broker and moves it forward only when some call runs pump(), which
 * opens the transport, sends the greeting, feeds the reader and hands events to handle(). Bucket
 * calls go through request(), which pumps until its entry in replies_ is filled or its time is up,
 * while mailbox messages gather in queues_ by subscription id until TextMailbox::next() takes
 * them. A connection counts as established once a pong has come back. lose() clears what belonged
 * to one connection, but mailboxSubjects_ and queues_ stay, so open mailboxes carry on after a
 * reconnect.
 */
#include "TextBroker.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace lobby {
namespace {

// The bucket exactly as the C client creates it (NatsBroker::openBucket's
// settings): JetStream refuses to create a stream again with another
// configuration, so whoever comes first, page or desktop, makes the same one.
constexpr std::string_view kBucketConfig =
    R"({"name":"KV_lobby","subjects":["$KV.lobby.>"],"retention":"limits","max_consumers":-1,"max_msgs":-1,)"
    R"("max_bytes":33554432,"max_age":60000000000,"max_msg_size":512,"max_msgs_per_subject":8,"discard":"new",)"
    R"("storage":"memory","num_replicas":1,"deny_delete":true,"allow_rollup_hdrs":true,"allow_direct":true})";

std::string slotSubject(const std::string& key) { return std::string("$KV.") + kBucket + "." + key; }

// Twelve random bytes become 24 hex digits, high half first (0xa7 gives "a7"). Hex holds no dot or
// wildcard, so the result is one token of a subject.
std::string randomToken() {
    static constexpr char digits[] = "0123456789abcdef";
    unsigned char bytes[12];
    randombytes_buf(bytes, sizeof bytes);
    std::string out;
    for (const unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The whole text has to be a number that fits 64 bits: "12x" stops at the x and fails, as do empty
// text and an overflow.
std::optional<std::uint64_t> decimal(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A direct get's answer as a slot: found with its revision, not found (404,
// or a deleted value), or nullopt for anything else.
std::optional<SlotEntry> slotFrom(const natswire::Message& reply, bool deletesHide) {
    SlotEntry out;
    if (reply.status == 404) return out;
    if (!reply.hasHeaders || reply.status != 0) return std::nullopt;
    const auto sequence = reply.header("Nats-Sequence");
    const auto revision = sequence ? decimal(*sequence) : std::nullopt;
    if (!revision) return std::nullopt;
    // With deletesHide a delete marker reads as an empty slot. Without it the marker is returned
    // like any stored message, so it still counts as a write to the key.
    if (deletesHide) {
        const auto operation = reply.header("KV-Operation");
        if (operation && (*operation == "DEL" || *operation == "PURGE")) return out;
    }
    out.found = true;
    out.revision = *revision;
    out.value = reply.payload;
    return out;
}

}  // namespace

// Searches the text instead of parsing the JSON: {"stream":"KV_lobby","seq":42} gives 42. An
// answer without "stream" is not taken for an acknowledgement.
std::optional<std::uint64_t> ackSequence(std::string_view json) {
    if (apiError(json) || json.find(R"("stream")") == std::string_view::npos) return std::nullopt;
    constexpr std::string_view kSeq = R"("seq":)";
    const std::size_t at = json.find(kSeq);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t from = at + kSeq.size();
    while (from < json.size() && json[from] == ' ') ++from;
    std::size_t to = from;
    while (to < json.size() && json[to] >= '0' && json[to] <= '9') ++to;
    // Nineteen digits fit 64 bits whatever they are; twenty may not, so longer numbers are
    // refused.
    if (to == from || to - from > 19) return std::nullopt;
    return decimal(json.substr(from, to - from));
}

bool apiError(std::string_view json) {
    return json.empty() || json.front() != '{' || json.find(R"("error")") != std::string_view::npos;
}

// A handle on one subscription. The messages themselves sit in the broker's queues_, and the
// destructor calls back into the broker, so the broker has to outlive its mailboxes.
class TextBroker::TextMailbox : public Mailbox {
public:
    TextMailbox(TextBroker& broker, std::uint64_t sid, std::string subject)
        : Mailbox(std::move(subject)), broker_(broker), sid_(sid) {}
    ~TextMailbox() override { broker_.closeMailbox(sid_); }
    TextMailbox(const TextMailbox&) = delete;
    TextMailbox& operator=(const TextMailbox&) = delete;

    std::optional<std::vector<std::uint8_t>> next() override {
        // This reference stays valid across pump(): map nodes do not move, and pump() adds
        // messages to queues but erases none.
        auto& queue = broker_.queues_[sid_];
        if (queue.messages.empty()) broker_.pump();
        if (queue.messages.empty()) return std::nullopt;
        auto bytes = std::move(queue.messages.front());
        queue.messages.pop_front();
        queue.bytes -= bytes.size();
        return bytes;
    }

private:
    TextBroker& broker_;
    std::uint64_t sid_;
};

TextBroker::TextBroker(std::unique_ptr<Transport> transport, natswire::ConnectOptions options, TextBrokerLimits limits)
    : transport_(std::move(transport)), options_(std::move(options)), limits_(limits) {
    pump();
}

TextBroker::~TextBroker() { transport_->close(); }

// Nothing is kept for later: bytes offered while the transport is still connecting are refused,
// not queued.
bool TextBroker::put(const std::vector<std::uint8_t>& bytes) {
    if (transport_->state() != Transport::State::Open) return false;
    return transport_->send(bytes);
}

// Only a connection that was established counts as a loss, which is what makes openBucket() create
// the bucket again. Clearing replies_ is how a request() in progress learns that its answer cannot
// come.
void TextBroker::lose(const std::string& why) {
    fault_ = why;
    if (established_) ++losses_;
    established_ = false;
    greeted_ = false;
    replies_.clear();
    transport_->close();
    nextAttempt_ = transport_->now() + limits_.reconnectSeconds;
}

void TextBroker::pump() {
    const double now = transport_->now();
    switch (transport_->state()) {
    case Transport::State::Closed:
        if (greeted_ || established_) lose("the broker closed the connection");
        if (now < nextAttempt_) return;
        // Set before open(), so a connection that fails before it was greeted, and so never passes
        // through lose(), is still retried no faster than reconnectSeconds.
        nextAttempt_ = now + limits_.reconnectSeconds;
        // A half-read message or a failure from the old stream must not carry over into the new
        // one.
        reader_ = natswire::Reader();
        transport_->open();
        return;
    case Transport::State::Connecting: return;
    case Transport::State::Open: break;
    }
    if (!greeted_) {
        // A fresh inbox and every mailbox again: the broker forgot them.
        greeted_ = true;
        pingsOut_ = 0;
        lastPing_ = now;
        inbox_ = "_INBOX." + randomToken();
        // The order matters: CONNECT, then the subscriptions, then a ping. The broker works
        // through them in turn, so the pong that sets established_ comes after the subscriptions
        // were taken in, and a reply or mailbox message has somewhere to arrive.
        put(natswire::connect(options_));
        put(natswire::subscribe(inbox_ + ".*", 1));
        for (const auto& [sid, subject] : mailboxSubjects_) put(natswire::subscribe(subject, sid));
        put(natswire::ping());
        ++pingsOut_;
    }
    const auto bytes = transport_->receive();
    if (!bytes.empty()) reader_.feed(bytes);
    while (auto event = reader_.next()) handle(std::move(*event));
    if (reader_.failed()) return lose("the broker's stream broke the protocol: " + reader_.failure());
    // Checked only after the received bytes were handled, so messages that came just before the
    // close still count.
    if (transport_->state() == Transport::State::Closed) return lose("the broker closed the connection");
    // With the default limits and a silent broker, the handshake leaves one ping out, the checks
    // at 2 and 4 seconds raise that to two and three, and the check at 6 seconds finds three above
    // the limit of two and gives the connection up.
    if (now - lastPing_ >= limits_.pingSeconds) {
        // The handshake's ping counts as the first.
        if (pingsOut_ > limits_.pingsOut) return lose("the broker stopped answering");
        lastPing_ = now;
        ++pingsOut_;
        put(natswire::ping());
    }
}

void TextBroker::handle(natswire::Event event) {
    using Kind = natswire::Event::Kind;
    switch (event.kind) {
    case Kind::Ping: put(natswire::pong()); return;
    case Kind::Pong:
        ++pongs_;
        pingsOut_ = std::max(0, pingsOut_ - 1);
        established_ = true;
        return;
    case Kind::Info:
    case Kind::Ok:
    case Kind::Error:  // a refused subject: the request it was for times out
        return;
    case Kind::Message: break;
    }
    natswire::Message& message = event.message;
    if (message.sid == 1) {
        // Only answers to requests still waiting are kept.
        const auto waiting = replies_.find(message.subject);
        if (waiting != replies_.end()) waiting->second = std::move(message);
        return;
    }
    // A message can still be on its way when its mailbox is closed; it is dropped here.
    const auto queue = queues_.find(message.sid);
    if (queue == queues_.end()) return;
    Queue& q = queue->second;
    // A full queue refuses the newest message and keeps the older ones, so a mailbox nobody reads
    // stays bounded in both count and bytes.
    if (static_cast<int>(q.messages.size()) >= kMailboxMessages || q.bytes + message.payload.size() > kMailboxBytes) {
        return;
    }
    q.bytes += message.payload.size();
    q.messages.push_back(std::move(message.payload));
}

// Blocks for at most about requestMs. The first pump() may greet a new connection and change
// inbox_, so the reply subject is built after it. The entry in replies_ has to exist before the
// next pump(), because handle() drops answers nobody is registered for; each way out removes it
// again.
std::optional<natswire::Message> TextBroker::request(const std::string& subject, std::span<const std::uint8_t> payload,
                                                     const natswire::Headers& headers) {
    pump();
    if (!established_) return std::nullopt;
    const std::string reply = inbox_ + "." + std::to_string(++nextRequest_);
    // An empty subject marks "no answer yet".
    replies_[reply] = natswire::Message{};
    if (!put(natswire::publish(subject, reply, payload, headers))) {
        replies_.erase(reply);
        return std::nullopt;
    }
    const double deadline = transport_->now() + limits_.requestMs / 1000.0;
    for (;;) {
        pump();
        const auto answer = replies_.find(reply);
        if (answer == replies_.end()) return std::nullopt;  // the connection went
        if (!answer->second.subject.empty()) {
            natswire::Message out = std::move(answer->second);
            replies_.erase(answer);
            return out;
        }
        // Looked at only after the answer, so one that arrives right at the deadline is still
        // used.
        const double left = deadline - transport_->now();
        if (left <= 0 || !established_) break;
        // Under a millisecond left would round down to a wait of 0 and spin, hence at least 1.
        transport_->wait(std::max(1, static_cast<int>(left * 1000)));
    }
    replies_.erase(reply);
    return std::nullopt;
}

bool TextBroker::openBucket() {
    // A restarted broker has lost the bucket (it lives in memory): create it
    // again after every loss of the connection.
    pump();
    if (!established_) return false;
    // bucketEpoch_ starts at the largest value, which losses_ does not reach in practice, so the
    // first call creates the bucket. A failed attempt leaves it unchanged and the next call tries
    // again.
    if (bucketEpoch_ == losses_) return true;
    const auto answer = request(std::string("$JS.API.STREAM.CREATE.") + kBucketStream,
                                {reinterpret_cast<const std::uint8_t*>(kBucketConfig.data()), kBucketConfig.size()});
    if (!answer || apiError({reinterpret_cast<const char*>(answer->payload.data()), answer->payload.size()})) {
        return false;
    }
    bucketEpoch_ = losses_;
    return true;
}

// An unset or deleted key gives an entry with found false; nullopt means that no usable answer
// came, so nothing is known about the key.
std::optional<SlotEntry> TextBroker::read(const std::string& key) {
    if (!openBucket()) return std::nullopt;
    const auto answer = request(std::string("$JS.API.DIRECT.GET.") + kBucketStream + "." + slotSubject(key), {});
    auto entry = answer ? slotFrom(*answer, true) : std::nullopt;
    // Perhaps the bucket went with a restart nobody noticed: create it anew.
    if (!entry) bucketEpoch_ = ~std::uint64_t{0};
    return entry;
}

// Stores the value only if the key's last sequence is still `revision`; 0 asks that the key was
// never written. With 7 passed and 7 still the last, the answer may be 9, since the sequence is
// shared by all keys, and 9 is what the next write must pass. A lost race and a timeout both give
// nullopt, and after a timeout the value may have been stored all the same.
std::optional<std::uint64_t> TextBroker::write(const std::string& key, std::span<const std::uint8_t> value,
                                               std::uint64_t revision) {
    if (!openBucket() || !natswire::validSubject(slotSubject(key))) return std::nullopt;
    const auto answer =
        request(slotSubject(key), value, {{"Nats-Expected-Last-Subject-Sequence", std::to_string(revision)}});
    // An acknowledgement is plain JSON without headers. A reply with headers is a status, such as
    // 503 when no stream listens on the subject.
    if (!answer || answer->hasHeaders) return std::nullopt;
    return ackSequence({reinterpret_cast<const char*>(answer->payload.data()), answer->payload.size()});
}

// Asks for the first message on this key at or after revision + 1, so 0 finds the oldest one still
// kept. The revision handed back is only the one asked about plus one, not the stored sequence: a
// value at sequence 40 found from 0 reports 1, which is no use as the expected revision of a
// write().
std::optional<SlotEntry> TextBroker::firstAfter(const std::string& key, std::uint64_t revision) {
    if (!openBucket()) return std::nullopt;
    const std::string body = R"({"seq":)" + std::to_string(revision + 1) + R"(,"next_by_subj":")" +
                             natswire::jsonEscaped(slotSubject(key)) + R"("})";
    const auto answer = request(std::string("$JS.API.DIRECT.GET.") + kBucketStream,
                                {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
    auto entry = answer ? slotFrom(*answer, false) : std::nullopt;
    // As the desktop's: the revision after the one asked about.
    if (entry && entry->found) entry->revision = revision + 1;
    return entry;
}

std::unique_ptr<Mailbox> TextBroker::openMailbox(const std::string& subject) {
    if (!natswire::validSubject(subject)) return nullptr;
    const std::uint64_t sid = nextSid_++;
    mailboxSubjects_[sid] = subject;
    // Creates the empty queue; handle() drops messages whose id has none.
    queues_[sid];
    // Before the greeting nothing needs sending, since the greeting subscribes every entry of
    // mailboxSubjects_ under the same id.
    if (greeted_) put(natswire::subscribe(subject, sid));
    return std::make_unique<TextMailbox>(*this, sid, subject);
}

void TextBroker::closeMailbox(std::uint64_t sid) {
    if (greeted_) put(natswire::unsubscribe(sid));
    mailboxSubjects_.erase(sid);
    queues_.erase(sid);
}

// True means the transport took the bytes, not that anybody received them; a publish without a
// reply subject is not answered.
bool TextBroker::send(const std::string& subject, std::span<const std::uint8_t> bytes) {
    pump();
    if (!established_ || !natswire::validSubject(subject)) return false;
    return put(natswire::publish(subject, {}, bytes));
}

void TextBroker::flush() {
    if (!established_ || !put(natswire::ping())) return;
    // Counted like the other pings, because its pong will lower pingsOut_ by one.
    ++pingsOut_;
    const std::uint64_t awaited = pongs_ + 1;
    const double deadline = transport_->now() + 0.5;
    // Ends with the next pong, the loss of the connection or half a second, whichever comes first.
    while (established_ && pongs_ < awaited && transport_->now() < deadline) {
        transport_->wait(std::max(1, static_cast<int>((deadline - transport_->now()) * 1000)));
        pump();
    }
}

}  // namespace lobby
