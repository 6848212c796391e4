/*
 * Turns the lobby's values into sealed bytes and back. A room code yields a slot name and a
 * sealing key through derive(); slot values and offers are sealed with that key under a random
 * nonce. Once waiter and claimer hold each other's public keys, waiterKeys and claimerKeys give
 * them matching session keys, and SealedChannel carries the rest under counter nonces.
 * cryptoReady() must have returned true before anything else here is used, and each decoder checks
 * authenticity, then size and tag, before it reads a field.
 */
#include "LobbyWire.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace lobby {
namespace {

constexpr std::uint8_t kSlotMagic[4] = {'S', 'L', 'S', '1'};
constexpr std::uint8_t kOfferMagic[4] = {'S', 'L', 'O', '1'};
constexpr std::size_t kNonce = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kMac = crypto_secretbox_MACBYTES;

using Bytes = std::vector<std::uint8_t>;

void append(Bytes& out, std::span<const std::uint8_t> part) { out.insert(out.end(), part.begin(), part.end()); }

// Does no bounds check: callers compare the exact plaintext size first.
template <std::size_t N>
void take(std::array<std::uint8_t, N>& into, std::span<const std::uint8_t> from, std::size_t at) {
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(at), N, into.begin());
}

// A random nonce, then the box: for values anyone may read back and resend.
Bytes sealRandom(const Key& key, std::span<const std::uint8_t> plain) {
    // Layout: 24 bytes of nonce, 16 of authenticator, then the ciphertext, as long as the
    // plaintext. The nonce travels in the clear because the reader needs it to open the box.
    Bytes out(kNonce + kMac + plain.size());
    randombytes_buf(out.data(), kNonce);
    crypto_secretbox_easy(out.data() + kNonce, plain.data(), plain.size(), out.data(), key.data());
    return out;
}

std::optional<Bytes> openRandom(const Key& key, std::span<const std::uint8_t> sealed) {
    // The lower bound keeps the subtraction below from wrapping around to a huge size.
    if (sealed.size() < kNonce + kMac || sealed.size() > kMaxMessageBytes) return std::nullopt;
    Bytes plain(sealed.size() - kNonce - kMac);
    if (crypto_secretbox_open_easy(plain.data(), sealed.data() + kNonce, sealed.size() - kNonce, sealed.data(),
                                   key.data()) != 0) {
        return std::nullopt;
    }
    return plain;
}

// Hashes purpose, a zero byte, then code, so one code gives unrelated keys for different purposes.
// Without the separator, purpose "ab" with code "c" would hash the same bytes as "a" with "bc".
Key derive(std::string_view code, std::string_view purpose) {
    Key out{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, out.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size());
    const unsigned char separator = 0;
    crypto_generichash_update(&state, &separator, 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(code.data()), code.size());
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

std::string hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace

bool cryptoReady() { return sodium_init() >= 0; }

RoomKeys roomKeys(std::string_view code) {
    RoomKeys keys;
    const Key name = derive(code, "sudoku lobby slot");
    // Half of the 32-byte hash: 16 bytes become 32 hex digits, so the key name is 34 characters
    // long.
    keys.slot = "w." + hex(std::span(name).first(16));
    keys.seal = derive(code, "sudoku lobby seal");
    return keys;
}

std::string mailboxSubject(const MailboxId& id) { return "lobby.p." + hex(id); }

KeyPair newKeyPair() {
    KeyPair pair;
    crypto_kx_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

MailboxId newMailboxId() {
    MailboxId id;
    randombytes_buf(id.data(), id.size());
    return id;
}

std::vector<std::uint8_t> encodeSlot(const RoomKeys& room, const SlotValue& value) {
    Bytes plain(std::begin(kSlotMagic), std::end(kSlotMagic));
    switch (value.kind) {
    case SlotValue::Kind::Free: plain.push_back('F'); break;
    case SlotValue::Kind::Waiting:
        plain.push_back('W');
        append(plain, value.waiter);
        append(plain, value.mailbox);
        plain.push_back(value.stage);
        break;
    case SlotValue::Kind::Claimed:
        plain.push_back('C');
        append(plain, value.waiter);
        append(plain, value.claimer);
        break;
    }
    return sealRandom(room.seal, plain);
}

// `value` starts as Free, so each early return and unmatched tag or size gives Free, as does a
// sealed 'F'.
SlotValue decodeSlot(const RoomKeys& room, std::span<const std::uint8_t> bytes) {
    SlotValue value;
    const auto plain = openRandom(room.seal, bytes);
    if (!plain || plain->size() < 5 || std::memcmp(plain->data(), kSlotMagic, 4) != 0) return value;
    const std::span<const std::uint8_t> p(*plain);
    // 54 bytes: magic 0-3, tag 4, waiter 5-36, mailbox 37-52, stage 53. The offsets must follow
    // the order in encodeSlot.
    if ((*plain)[4] == 'W' && plain->size() == 5 + 32 + 16 + 1) {
        value.kind = SlotValue::Kind::Waiting;
        take(value.waiter, p, 5);
        take(value.mailbox, p, 37);
        value.stage = p[53];
    } else if ((*plain)[4] == 'C' && plain->size() == 5 + 32 + 32) {
        value.kind = SlotValue::Kind::Claimed;
        take(value.waiter, p, 5);
        take(value.claimer, p, 37);
    }
    return value;
}

std::vector<std::uint8_t> encodeOffer(const RoomKeys& room, const Offer& offer) {
    Bytes plain(std::begin(kOfferMagic), std::end(kOfferMagic));
    append(plain, offer.waiter);
    append(plain, offer.claimer);
    append(plain, offer.mailbox);
    plain.push_back(offer.stage);
    return sealRandom(room.seal, plain);
}

std::optional<Offer> decodeOffer(const RoomKeys& room, std::span<const std::uint8_t> bytes) {
    const auto plain = openRandom(room.seal, bytes);
    // 85 bytes: the magic, waiter from 4, claimer from 36, mailbox from 68, stage at 84. The
    // differing magic keeps a slot value, sealed with the same key, from passing as an offer.
    if (!plain || plain->size() != 4 + 32 + 32 + 16 + 1 || std::memcmp(plain->data(), kOfferMagic, 4) != 0) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> p(*plain);
    Offer offer;
    take(offer.waiter, p, 4);
    take(offer.claimer, p, 36);
    take(offer.mailbox, p, 68);
    offer.stage = p[84];
    return offer;
}

// The exchange crosses the directions: what comes out here as `receive` equals the claimer's
// `transmit`, and the reverse.
std::optional<SessionKeys> waiterKeys(const KeyPair& self, const Key& claimer) {
    SessionKeys keys;
    if (crypto_kx_server_session_keys(keys.receive.data(), keys.transmit.data(), self.publicKey.data(),
                                      self.secretKey.data(), claimer.data()) != 0) {
        return std::nullopt;
    }
    return keys;
}

std::optional<SessionKeys> claimerKeys(const KeyPair& self, const Key& waiter) {
    SessionKeys keys;
    if (crypto_kx_client_session_keys(keys.receive.data(), keys.transmit.data(), self.publicKey.data(),
                                      self.secretKey.data(), waiter.data()) != 0) {
        return std::nullopt;
    }
    return keys;
}

namespace {

// Puts the counter big-endian in the last 8 bytes, the rest zero. A nonce must not repeat under
// one key, so a pair's keys belong to a single channel on each side.
std::array<std::uint8_t, kNonce> counterNonce(std::uint64_t counter) {
    std::array<std::uint8_t, kNonce> nonce{};
    for (int i = 0; i < 8; ++i) nonce[kNonce - 1 - static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(counter >> (8 * i));
    return nonce;
}

}  // namespace

std::vector<std::uint8_t> SealedChannel::seal(SessionKind kind, std::span<const std::uint8_t> body) {
    // Incremented first, so the first message carries 1 and passes the other side's test against
    // an opened_ of 0.
    const std::uint64_t counter = ++sent_;
    Bytes plain;
    plain.push_back(static_cast<std::uint8_t>(kind));
    // The body is cut to 1024 - 8 - 16 - 1 = 999 bytes, so that the result stays within the size
    // open() accepts.
    append(plain, body.first(std::min(body.size(), kMaxMessageBytes - 8 - kMac - 1)));
    Bytes out(8 + kMac + plain.size());
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(7 - i)] = static_cast<std::uint8_t>(counter >> (8 * i));
    const auto nonce = counterNonce(counter);
    crypto_secretbox_easy(out.data() + 8, plain.data(), plain.size(), nonce.data(), keys_.transmit.data());
    return out;
}

std::optional<SessionMessage> SealedChannel::open(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 + kMac + 1 || bytes.size() > kMaxMessageBytes) return std::nullopt;
    std::uint64_t counter = 0;
    for (std::size_t i = 0; i < 8; ++i) counter = (counter << 8) | bytes[i];
    // Gaps are fine, going back is not: after 5, message 8 opens, and 6 or 7 arriving later are
    // refused.
    if (counter <= opened_) return std::nullopt;
    const auto nonce = counterNonce(counter);
    Bytes plain(bytes.size() - 8 - kMac);
    if (crypto_secretbox_open_easy(plain.data(), bytes.data() + 8, bytes.size() - 8, nonce.data(),
                                   keys_.receive.data()) != 0) {
        return std::nullopt;
    }
    const auto kind = static_cast<SessionKind>(plain[0]);
    if (kind != SessionKind::Accept && kind != SessionKind::Room && kind != SessionKind::Bye) return std::nullopt;
    // Moved only once the message has proved authentic and of a known kind; otherwise a forged one
    // with a huge counter would shut out all the real ones after it.
    opened_ = counter;
    return SessionMessage{kind, Bytes(plain.begin() + 1, plain.end())};
}

}  // namespace lobby
