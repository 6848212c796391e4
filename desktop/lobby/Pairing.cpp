#include "Pairing.h"

#include <sodium.h>

#include <algorithm>
#include <utility>

namespace lobby {
namespace {

// A few milliseconds of spread, so players who lost a race do not all come
// back at the same moment.
// A spread that grows with the races lost in a row (up to about a tenth of a
// second), so that many players do not all come back at the same moment.
double backoff(int lost) {
    const double most = 0.002 * static_cast<double>(1 << std::min(lost, 6));
    return most * (0.5 + randombytes_uniform(1000) / 2000.0);
}

bool same(const Key& a, const Key& b) { return sodium_memcmp(a.data(), b.data(), a.size()) == 0; }

}  // namespace

Pairing::Pairing(Broker& broker, RoomKeys room, std::uint8_t stage, PairingLimits limits)
    : broker_(broker), room_(std::move(room)), stage_(stage), limits_(limits) {}

Pairing::~Pairing() { cancel(); }

void Pairing::start(double now) {
    cancel();
    match_.reset();
    enter(now);
}

std::string Pairing::claimKey(const Key& waiter) const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string key = "c.";
    for (std::size_t i = 0; i < 16; ++i) {
        key += digits[waiter[i] >> 4];
        key += digits[waiter[i] & 15];
    }
    return key;
}

// A fresh identity for every entry into the lobby: whatever was said to an
// earlier one (late accepts, stale offers) cannot be opened by this one.
void Pairing::enter(double now) {
    leaveSlot();
    keys_ = newKeyPair();
    mailboxId_ = newMailboxId();
    mailbox_ = broker_.openMailbox(mailboxSubject(mailboxId_));
    channel_.reset();
    slotRevision_ = 0;
    claimedAt_ = -1.0;
    state_ = State::Looking;
    nextLook_ = now;
}

// The waiter's side of its claim key is the same compare-and-set as a
// claimer's: once it holds the waiter's own "no", nobody can claim it, and if
// a claimer came first the waiter simply never accepts.
void Pairing::leaveSlot() {
    if (state_ != State::Waiting) return;
    SlotValue refusal;
    refusal.kind = SlotValue::Kind::Claimed;
    refusal.waiter = keys_.publicKey;
    broker_.write(claimKey(keys_.publicKey), encodeSlot(room_, refusal), 0);
    broker_.write(room_.slot, encodeSlot(room_, SlotValue{}), slotRevision_);
    state_ = State::Idle;
}

void Pairing::cancel() {
    leaveSlot();
    state_ = State::Idle;
    mailbox_.reset();
    channel_.reset();
}

const char* Pairing::stateName() const {
    switch (state_) {
    case State::Idle: return "idle";
    case State::Looking: return "looking";
    case State::Waiting: return "waiting";
    case State::Claiming: return "claiming";
    }
    return "idle";
}

std::optional<Match> Pairing::takeMatch() { return std::exchange(match_, std::nullopt); }

void Pairing::poll(double now) {
    switch (state_) {
    case State::Idle: return;
    case State::Looking: look(now); return;
    case State::Waiting: pollWaiting(now); return;
    case State::Claiming: pollClaiming(now); return;
    }
}

bool Pairing::takeSlot(const SlotEntry& entry) {
    SlotValue mine;
    mine.kind = SlotValue::Kind::Waiting;
    mine.waiter = keys_.publicKey;
    mine.mailbox = mailboxId_;
    mine.stage = stage_;
    const auto written = broker_.write(room_.slot, encodeSlot(room_, mine), entry.found ? entry.revision : 0);
    if (!written) return false;
    slotRevision_ = *written;
    claimedAt_ = -1.0;
    racesLost_ = 0;
    state_ = State::Waiting;
    return true;
}

void Pairing::look(double now) {
    if (now < nextLook_) return;
    if (!mailbox_) mailbox_ = broker_.openMailbox(mailboxSubject(mailboxId_));
    const auto entry = broker_.read(room_.slot);
    if (!entry || !mailbox_) {
        nextLook_ = now + limits_.retrySeconds;
        return;
    }
    const SlotValue value = entry->found ? decodeSlot(room_, entry->value) : SlotValue{};
    if (value.kind == SlotValue::Kind::Waiting && !same(value.waiter, keys_.publicKey)) {
        SlotValue claim;
        claim.kind = SlotValue::Kind::Claimed;
        claim.waiter = value.waiter;
        claim.claimer = keys_.publicKey;
        const auto keys = claimerKeys(keys_, value.waiter);
        // Only the first claim of a waiter is ever written: the others find
        // it taken (or refused) and take the slot over instead.
        if (!keys || !broker_.write(claimKey(value.waiter), encodeSlot(room_, claim), 0)) {
            if (!takeSlot(*entry)) nextLook_ = now + backoff(++racesLost_);
            return;
        }
        channel_ = std::make_unique<SealedChannel>(*keys);
        waiterStage_ = value.stage;
        waiterMailbox_ = mailboxSubject(value.mailbox);
        broker_.send(waiterMailbox_, encodeOffer(room_, {value.waiter, keys_.publicKey, mailboxId_, stage_}));
        deadline_ = now + limits_.claimSeconds;
        racesLost_ = 0;
        state_ = State::Claiming;
        return;
    }
    // Free, unreadable or this player's own: waiting here is the way on.
    // Whoever wrote in between wins; look again.
    if (!takeSlot(*entry)) nextLook_ = now + backoff(++racesLost_);
}

std::optional<Key> Pairing::claimer() {
    const auto entry = broker_.firstAfter(claimKey(keys_.publicKey), 0);
    if (!entry || !entry->found) return std::nullopt;
    const SlotValue value = decodeSlot(room_, entry->value);
    if (value.kind != SlotValue::Kind::Claimed || !same(value.waiter, keys_.publicKey)) return std::nullopt;
    return value.claimer;
}

void Pairing::pollWaiting(double now) {
    for (int i = 0; i < kMailboxMessages; ++i) {
        const auto bytes = mailbox_->next();
        if (!bytes) break;
        const auto offer = decodeOffer(room_, *bytes);
        if (!offer || !same(offer->waiter, keys_.publicKey) || same(offer->claimer, keys_.publicKey)) continue;
        // An offer counts only with its claim, the first one written to this
        // waiter's claim key: whoever did not win that compare-and-set cannot
        // pair with this player.
        const auto claim = claimer();
        if (!claim || !same(*claim, offer->claimer)) continue;
        const auto keys = waiterKeys(keys_, offer->claimer);
        if (!keys) continue;
        Match match;
        match.waiter = true;
        match.peerStage = offer->stage;
        match.peerMailbox = mailboxSubject(offer->mailbox);
        match.channel = std::make_unique<SealedChannel>(*keys);
        broker_.send(match.peerMailbox, match.channel->seal(SessionKind::Accept));
        match.mailbox = std::move(mailbox_);
        match_ = std::move(match);
        state_ = State::Idle;
        return;
    }
    if (now < nextLook_) return;
    nextLook_ = now + limits_.checkSeconds;
    if (claimer()) {
        if (claimedAt_ < 0) claimedAt_ = now;
        // A claimer whose offer never came is gone: wait anew.
        if (now - claimedAt_ < limits_.claimSeconds) return;
        enter(now);
        return;
    }
    const auto entry = broker_.read(room_.slot);
    if (!entry || (entry->found && entry->revision == slotRevision_)) return;
    const SlotValue value = entry->found ? decodeSlot(room_, entry->value) : SlotValue{};
    if (value.kind == SlotValue::Kind::Waiting && !same(value.waiter, keys_.publicKey)) {
        // Another player waits there now: pair with them, as a newcomer.
        enter(now);
        look(now);
        return;
    }
    // Written over by something that is nobody's wait (noise, an expired
    // value): this player's wait goes back in at once, under the same
    // claim key.
    takeSlot(*entry);
}

void Pairing::pollClaiming(double now) {
    for (int i = 0; i < kMailboxMessages; ++i) {
        const auto bytes = mailbox_->next();
        if (!bytes) break;
        const auto message = channel_->open(*bytes);
        if (!message || message->kind != SessionKind::Accept) continue;
        Match match;
        match.waiter = false;
        match.peerStage = waiterStage_;
        match.peerMailbox = waiterMailbox_;
        match.channel = std::move(channel_);
        match.mailbox = std::move(mailbox_);
        match_ = std::move(match);
        state_ = State::Idle;
        return;
    }
    if (now >= deadline_) enter(now);
}

}  // namespace lobby
