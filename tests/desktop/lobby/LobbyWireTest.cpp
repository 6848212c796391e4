// The lobby's pure parts: addresses, the slot's values, offers, and the
// sealed messages of a pair against forgery, replay and other rooms.
#include <gtest/gtest.h>

#include "lobby/LobbyAddress.h"
#include "lobby/LobbyWire.h"

namespace {

using namespace lobby;

struct AddressCase {
    const char* text;
    const char* url;  // nullptr: refused
};

TEST(LobbyAddress, TakesTheThreeSchemesWithCredentialsAndRefusesTheRest) {
    const AddressCase cases[] = {
        {"nats://127.0.0.1:4222", "nats://127.0.0.1:4222"},
        {"nats://lobby.example", "nats://lobby.example:4222"},
        {"nats://player:secret@10.0.0.2:5000/", "nats://player:secret@10.0.0.2:5000"},
        {"ws://127.0.0.1", "ws://127.0.0.1:4280"},
        {"wss://host.example:8443", "wss://host.example:8443"},
        {"nats://[::1]:4222", "nats://[::1]:4222"},
        {"http://127.0.0.1:4222", nullptr},
        {"127.0.0.1:4222", nullptr},
        {"nats://", nullptr},
        {"nats://host:0", nullptr},
        {"nats://host:65536", nullptr},
        {"nats://host:", nullptr},
        {"nats://host:12x", nullptr},
        {"nats://ho st:4222", nullptr},
        {"nats://:pw@host", nullptr},
        {"nats://[::1", nullptr},
        {"nats://[zz]:1", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto address = parseAddress(c.text, error);
        if (c.url == nullptr) {
            EXPECT_FALSE(address) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
        } else {
            ASSERT_TRUE(address) << c.text << ": " << error;
            EXPECT_EQ(address->url(), c.url);
        }
    }
    std::string error;
    EXPECT_EQ(parseAddress("nats://player:secret@host:1", error)->shown(), "nats://player:***@host:1");
}

class LobbyWire : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cryptoReady()); }
};

TEST_F(LobbyWire, RoomsHaveTheirOwnSlotsAndKeys) {
    const RoomKeys everyone = roomKeys("");
    const RoomKeys friends = roomKeys("friends");
    EXPECT_NE(everyone.slot, friends.slot);
    EXPECT_EQ(friends.slot, roomKeys("friends").slot);
    EXPECT_EQ(friends.slot.size(), 2u + 32u);
    EXPECT_EQ(friends.slot.find_first_not_of("w.0123456789abcdef"), std::string::npos);
    EXPECT_NE(everyone.seal, friends.seal);
}

TEST_F(LobbyWire, SlotValuesReadBackInTheirRoomOnlyAndAnythingElseIsFree) {
    const RoomKeys room = roomKeys("friends");
    SlotValue waiting;
    waiting.kind = SlotValue::Kind::Waiting;
    waiting.waiter = newKeyPair().publicKey;
    waiting.mailbox = newMailboxId();
    waiting.stage = 5;
    const auto bytes = encodeSlot(room, waiting);
    const SlotValue back = decodeSlot(room, bytes);
    EXPECT_EQ(back.kind, SlotValue::Kind::Waiting);
    EXPECT_EQ(back.waiter, waiting.waiter);
    EXPECT_EQ(back.mailbox, waiting.mailbox);
    EXPECT_EQ(back.stage, 5);
    EXPECT_EQ(decodeSlot(roomKeys("others"), bytes).kind, SlotValue::Kind::Free);
    auto flipped = bytes;
    flipped[flipped.size() / 2] ^= 1;
    EXPECT_EQ(decodeSlot(room, flipped).kind, SlotValue::Kind::Free);
    EXPECT_EQ(decodeSlot(room, std::vector<std::uint8_t>(3, 0)).kind, SlotValue::Kind::Free);
    EXPECT_EQ(decodeSlot(room, {}).kind, SlotValue::Kind::Free);

    SlotValue claimed;
    claimed.kind = SlotValue::Kind::Claimed;
    claimed.waiter = waiting.waiter;
    claimed.claimer = newKeyPair().publicKey;
    const SlotValue claim = decodeSlot(room, encodeSlot(room, claimed));
    EXPECT_EQ(claim.kind, SlotValue::Kind::Claimed);
    EXPECT_EQ(claim.claimer, claimed.claimer);
}

TEST_F(LobbyWire, OffersOpenInTheirRoomOnly) {
    const RoomKeys room = roomKeys("");
    const Offer offer{newKeyPair().publicKey, newKeyPair().publicKey, newMailboxId(), 7};
    const auto bytes = encodeOffer(room, offer);
    const auto back = decodeOffer(room, bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->claimer, offer.claimer);
    EXPECT_EQ(back->mailbox, offer.mailbox);
    EXPECT_EQ(back->stage, 7);
    EXPECT_FALSE(decodeOffer(roomKeys("x"), bytes));
    EXPECT_FALSE(decodeOffer(room, std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1)));
}

TEST_F(LobbyWire, APairsMessagesOpenOnceInOrderAndOnlyForThePair) {
    const KeyPair waiter = newKeyPair();
    const KeyPair claimer = newKeyPair();
    SealedChannel toClaimer(*waiterKeys(waiter, claimer.publicKey));
    SealedChannel atClaimer(*claimerKeys(claimer, waiter.publicKey));
    const std::vector<std::uint8_t> frame = {0, 1, 'W'};
    const auto first = toClaimer.seal(SessionKind::Room, frame);
    const auto second = toClaimer.seal(SessionKind::Bye);

    // Someone else paired with the same waiter cannot open them.
    SealedChannel stranger(*claimerKeys(newKeyPair(), waiter.publicKey));
    EXPECT_FALSE(stranger.open(first));

    const auto opened = atClaimer.open(first);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->kind, SessionKind::Room);
    EXPECT_EQ(opened->body, frame);
    EXPECT_FALSE(atClaimer.open(first)) << "a replay";
    auto forged = second;
    forged.back() ^= 0x40;
    EXPECT_FALSE(atClaimer.open(forged));
    EXPECT_TRUE(atClaimer.open(second));
    EXPECT_FALSE(atClaimer.open(first)) << "an older one";
    // The other direction has its own key: a message sent back is no message.
    SealedChannel atWaiter(*waiterKeys(waiter, claimer.publicKey));
    EXPECT_FALSE(atWaiter.open(toClaimer.seal(SessionKind::Accept)));
    EXPECT_FALSE(atClaimer.open(std::vector<std::uint8_t>(kMaxMessageBytes + 1, 0)));
}

}  // namespace
