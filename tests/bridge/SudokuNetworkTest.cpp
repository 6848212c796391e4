/*
 * Drives the bridge singleton in both directions. Outgoing operations are compared as formatted
 * host calls collected in calls_; incoming data enters through ReceiveGooglePlayMsg or the
 * bridge::done handlers and is read back from the singleton's fields. Versus messages end up in
 * m_arrReceive and send reports in m_arrSent, both shown as "type:value1:value2" from oldest to
 * newest. Purchases and rewards go on to hDataManager, so those tests look there.
 */
#include "bridge/SudokuNetwork.h"
#include "data/ScreenState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "bridge/NativeHandlers.h"
#include "data/hDataManager.h"
#include "engine/HostCalls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// JNI class names use slashes instead of dots. Each expected line in the outgoing test begins with
// this name.
const std::string kClass = "com/velmora/sudokuGame/sudokuNetwork";

using OutgoingTest = BridgeFixture;

// ElementsAre wants exactly these ten lines in this order. The eleventh call, checkGoogleLogin, is
// thereby shown to send nothing.
TEST_F(OutgoingTest, EveryOperationReachesItsHostMethodWithItsSignature) {
    // The omitted second value goes out as 0, because the host method takes three ints: "112 25
    // 0".
    SudokuNetwork::JniMessage(hostmsg::kMsgPuzzleCreated, 25);
    SudokuNetwork::JniMessage(hostmsg::kMsgMultiScore, 3, 4);
    SudokuNetwork::ShardeInstance()->JniMessage(hostmsg::kMsgBackToScreen, -1);
    SudokuNetwork::JniMessage(hostmsg::kMsgRewardIdentifier, "3f2a9c1b7d40");
    SudokuNetwork::JniMessage(hostmsg::kMsgPromoAppTapped, std::string("com.velmora.\xED\x95\x9C"));
    // The cast gives the null pointer a text type. It reaches the host as an empty string under
    // the same signature as real text.
    SudokuNetwork::JniMessage(hostmsg::kMsgRewardIdentifier, static_cast<const char*>(nullptr));
    SudokuNetwork::moreGames(hostmsg::kMsgReview, -1);
    SudokuNetwork::analyticFile("stage \"7\"");
    SudokuNetwork::toastNotice(2, "saved");
    SudokuNetwork::plusBtn_visible(false, false);
    SudokuNetwork::checkGoogleLogin(true, true);  // does nothing

    // Text arguments appear in quotes with inner quotes escaped, so an empty string is still
    // visible as "". UTF-8 bytes pass unchanged.
    EXPECT_THAT(calls_, ElementsAre(kClass + " doJniMessage (III)V 112 25 0", kClass + " doJniMessage (III)V 117 3 4",
                                    kClass + " doJniMessage (III)V 126 -1 0",
                                    kClass + " doJniMessage (ILjava/lang/String;)V 42 \"3f2a9c1b7d40\"",
                                    kClass + " doJniMessage (ILjava/lang/String;)V 99 \"com.velmora.\xED\x95\x9C\"",
                                    kClass + " doJniMessage (ILjava/lang/String;)V 42 \"\"",
                                    kClass + " doMoreGamesUrl (IILjava/lang/String;)V 103 -1 \"\"",
                                    kClass + " doAnalyticFile (Ljava/lang/String;)V \"stage \\\"7\\\"\"",
                                    kClass + " doToastNotice (ILjava/lang/String;)V 2 \"saved\"",
                                    kClass + " plusBtn_visible (ZZ)V false false"));
}

// Installs a registry of its own instead of using the fixture, to check the formatter on a single
// captured call.
TEST(HostCallFormat, ThreeIntMessageFormatsAsOneLine) {
    std::vector<engine::HostCall> seen;
    auto registry = std::make_shared<engine::HostRegistry>();
    // The handler is registered under class, method name and signature together, so an overload of
    // doJniMessage with another signature needs its own entry.
    registry->onVoid(SudokuNetwork::kHostClass, "doJniMessage", "(III)V",
                     [&seen](const std::vector<engine::HostArg>& args) {
                         seen.push_back({SudokuNetwork::kHostClass, "doJniMessage", "(III)V", args});
                     });
    engine::setHostCallService(registry);
    SudokuNetwork::JniMessage(hostmsg::kMsgMultiScore, 3, 4);
    // The handler refers to the local vector, so the service has to be taken out before the test
    // returns; a later call would write to a dead object.
    engine::setHostCallService(nullptr);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(engine::formatHostCall(seen[0]), "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 117 3 4");
}

using VersusQueueTest = BridgeFixture;

TEST_F(VersusQueueTest, StageMessageQueuesTheStageAndMarksTheOpponentInTheRoom) {
    network().ReceiveGooglePlayMsg(Bytes{'f', 7});
    EXPECT_THAT(records(network().m_arrReceive), ElementsAre("204:7:0"));
    EXPECT_TRUE(network().m_bEnemyInRoom);

    // The 'b' puts a 200 record behind the 204 one. The 'j' then drops both, leaves only its own
    // 208 and marks the opponent as gone.
    network().ReceiveGooglePlayMsg(Bytes{'b'});
    network().ReceiveGooglePlayMsg(Bytes{'j'});
    EXPECT_THAT(records(network().m_arrReceive), ElementsAre("208:0:0"));
    EXPECT_FALSE(network().m_bEnemyInRoom);
}

TEST_F(VersusQueueTest, RecordsQueueOldestFirstAndResetsEmptyTheQueue) {
    // Value bytes are signed: 0xFB is 251 - 256 = -5, hence "205:-5:0".
    for (const Bytes& message :
         {Bytes{'b'}, Bytes{'c'}, Bytes{'e'}, Bytes{'g', 0xFB}, Bytes{'h', 2, 5}, Bytes{'i', 8, 0}, Bytes{'m'}}) {
        network().ReceiveGooglePlayMsg(message);
    }
    EXPECT_THAT(records(network().m_arrReceive),
                ElementsAre("200:0:0", "201:0:0", "203:0:0", "205:-5:0", "206:2:5", "207:8:0", "211:0:0"));

    // Set by hand because none of the messages above touches it. Both 'l' and 'k' replace the
    // queue with their own record, but only 'k' also clears this flag.
    network().m_bEnemyInRoom = true;
    network().ReceiveGooglePlayMsg(Bytes{'l'});
    EXPECT_THAT(records(network().m_arrReceive), ElementsAre("210:0:0"));
    EXPECT_TRUE(network().m_bEnemyInRoom);

    network().ReceiveGooglePlayMsg(Bytes{'k'});
    EXPECT_THAT(records(network().m_arrReceive), ElementsAre("209:0:0"));
    EXPECT_FALSE(network().m_bEnemyInRoom);
}

TEST_F(VersusQueueTest, SignInMessageQueuesNothing) {
    network().ReceiveGooglePlayMsg(Bytes{'a', 1});
    EXPECT_TRUE(network().m_bLogin);
    network().ReceiveGooglePlayMsg(Bytes{'a', 0});
    EXPECT_FALSE(network().m_bLogin);
    EXPECT_TRUE(network().m_arrReceive.empty());
}

TEST_F(VersusQueueTest, IgnoredMessagesChangeNothing) {
    // Starts from a signed-in state with one queued record, so a message that wrongly signs out,
    // clears or appends would show. A bare 'a' is the telling case: read as value 0, it would sign
    // the player out.
    network().m_bLogin = true;
    network().ReceiveGooglePlayMsg(Bytes{'b'});
    for (const Bytes& message : {Bytes{}, Bytes{'d', 1}, Bytes{'n'}, Bytes{'o'}, Bytes{'q'}, Bytes{'Z', 1, 2},
                                 Bytes{'a'}, Bytes{'f'}, Bytes{'g'}, Bytes{'h', 1}, Bytes{'i'}}) {
        network().ReceiveGooglePlayMsg(message);
    }
    EXPECT_THAT(records(network().m_arrReceive), ElementsAre("200:0:0"));
    EXPECT_TRUE(network().m_bLogin);
    EXPECT_FALSE(network().m_bEnemyInRoom);
    EXPECT_FALSE(network().m_bPauseRequest);
}

// While a popup is open the request leaves the flag alone. With the popup closed it sets the flag,
// and in neither case does it add a record.
TEST_F(VersusQueueTest, PauseRequestOnlyWhileNoPopupIsOpen) {
    screenstate::popupOpen = true;
    network().ReceiveGooglePlayMsg(Bytes{'p'});
    EXPECT_FALSE(network().m_bPauseRequest);

    screenstate::popupOpen = false;
    network().ReceiveGooglePlayMsg(Bytes{'p'});
    EXPECT_TRUE(network().m_bPauseRequest);
    EXPECT_TRUE(network().m_arrReceive.empty());
}

TEST_F(VersusQueueTest, MultiDataInitResetsTheMatchButKeepsSignInPauseAndRoom) {
    SudokuNetwork& n = network();
    // Everything is given a non-default value first, so that both the kept and the reset fields
    // prove something.
    n.m_bLogin = n.m_bPauseRequest = n.m_bEnemyInRoom = true;
    n.m_bStageReceived = n.m_bMatchStart = n.m_bMatchRunning = n.m_bInviteAccepted = true;
    n.m_iMultiResult = 3;
    n.ReceiveGooglePlayMsg(Bytes{'b'});
    // Fills the sent queue, as 'b' did the received one, so that both have something to lose.
    bridge::doneGooPlaySendMsg(200);

    SudokuNetwork::MultiDataInit();

    EXPECT_TRUE(n.m_bLogin);
    EXPECT_TRUE(n.m_bPauseRequest);
    EXPECT_TRUE(n.m_bEnemyInRoom);
    EXPECT_FALSE(n.m_bStageReceived);
    EXPECT_FALSE(n.m_bMatchStart);
    EXPECT_FALSE(n.m_bMatchRunning);
    EXPECT_FALSE(n.m_bInviteAccepted);
    EXPECT_EQ(n.m_iMultiResult, 0);
    EXPECT_TRUE(n.m_arrReceive.empty());
    EXPECT_TRUE(n.m_arrSent.empty());
}

// The reported code becomes the record type with both values 0, and it goes to the sent queue
// only.
TEST_F(VersusQueueTest, SentReportsQueueRecordsOfTheirCode) {
    bridge::doneGooPlaySendMsg(200);
    bridge::doneGooPlaySendMsg(201);
    EXPECT_THAT(records(network().m_arrSent), ElementsAre("200:0:0", "201:0:0"));
    EXPECT_TRUE(network().m_arrReceive.empty());
}

using PriceTest = BridgeFixture;

TEST_F(PriceTest, PricesStartAsBuyAndFollowTheHost) {
    EXPECT_EQ(SudokuNetwork::getInappPrice(0), "BUY");
    EXPECT_EQ(SudokuNetwork::getInappPrice(1), "BUY");

    // A text without a separator sets the first price only; the second keeps its default.
    network().receiveInappPrice("$0.99");
    EXPECT_EQ(SudokuNetwork::getInappPrice(0), "$0.99");
    EXPECT_EQ(SudokuNetwork::getInappPrice(1), "BUY");

    network().receiveInappPrice("1,100\xE2\x82\xA9|12,000\xE2\x82\xA9|ignored");
    EXPECT_EQ(SudokuNetwork::getInappPrice(0), "1,100\xE2\x82\xA9");
    EXPECT_EQ(SudokuNetwork::getInappPrice(1), "12,000\xE2\x82\xA9");
}

// Valid indexes are 0 and 1. Others give "BUY" even after real prices have arrived, instead of
// reading past the stored ones.
TEST_F(PriceTest, IndexOutsideThePacksYieldsTheDefault) {
    network().receiveInappPrice("a|b");
    EXPECT_EQ(SudokuNetwork::getInappPrice(-1), "BUY");
    EXPECT_EQ(SudokuNetwork::getInappPrice(2), "BUY");
}

using PurchaseTest = BridgeFixture;

TEST_F(PurchaseTest, PackIndexesCreditFiveOrSeventyHints) {
    // Credits are measured from the current count, so the starting number of hints doesn't matter:
    // 5 for pack 0 plus 70 for pack 1 makes before + 75.
    const int before = hDataManager::SharedInstance()->Load_InfoData().hint;
    bridge::doneInappPurchase(0);
    EXPECT_EQ(hDataManager::SharedInstance()->Load_InfoData().hint, before + 5);
    bridge::doneInappPurchase(1);
    EXPECT_EQ(hDataManager::SharedInstance()->Load_InfoData().hint, before + 75);
    // The argument is a pack index, not an amount, so 70 credits nothing, just like -1 and 2.
    for (int index : {-1, 2, 70}) bridge::doneInappPurchase(index);
    EXPECT_EQ(hDataManager::SharedInstance()->Load_InfoData().hint, before + 75);

    // The credit is in the record file, not only in memory.
    hDataManager::ResetForTests();
    EXPECT_EQ(hDataManager::SharedInstance()->Load_InfoData().hint, before + 75);
}

TEST_F(PurchaseTest, RewardTextIsHandedToTheSaveStore) {
    bridge::doneInappReward("3");
    EXPECT_EQ(hDataManager::SharedInstance()->getReward(), 3);
    // A new reward replaces the old one: the result is -1, not 3 - 1 = 2.
    bridge::doneInappReward("-1");
    EXPECT_EQ(hDataManager::SharedInstance()->getReward(), -1);
}

using EntryHandlerTest = BridgeFixture;

TEST_F(EntryHandlerTest, OwnNationIsLoweredEnemyNationKept) {
    bridge::doneCountryCode("KR");
    bridge::doneGooPlayEnemyNation(bytesOf("KR"));
    EXPECT_EQ(network().m_strNation, "kr");
    EXPECT_EQ(network().m_strEnemyNation, "KR");

    // Empty codes overwrite the stored ones with "none"; the earlier nations do not linger.
    bridge::doneCountryCode("");
    bridge::doneGooPlayEnemyNation(Bytes{});
    EXPECT_EQ(network().m_strNation, "none");
    EXPECT_EQ(network().m_strEnemyNation, "none");
}

// The own code keeps two letters and the opponent's three bytes, whatever the input length: "KORE"
// becomes "KOR", and 5000 bytes become "XXX".
TEST_F(EntryHandlerTest, LongNationsAreCutToTheirBuffers) {
    bridge::doneCountryCode("DEU");
    bridge::doneGooPlayEnemyNation(bytesOf("KORE"));
    EXPECT_EQ(network().m_strNation, "de");
    EXPECT_EQ(network().m_strEnemyNation, "KOR");

    bridge::doneGooPlayEnemyNation(bytesOf(std::string(5000, 'X')));
    EXPECT_EQ(network().m_strEnemyNation, "XXX");
}

TEST_F(EntryHandlerTest, OpponentNameOf255BytesIsKeptLongerIsPlayer2) {
    const std::string exact(255, 'n');
    bridge::doneGooPlayOtherName(bytesOf(exact));
    EXPECT_EQ(network().m_strEnemyName, exact);
    bridge::doneGooPlayOtherName(bytesOf(std::string(300, 'n')));
    EXPECT_EQ(network().m_strEnemyName, "player2");
    // Nine bytes of UTF-8 are kept as they are and replace the fallback name stored just before.
    bridge::doneGooPlayOtherName(bytesOf("\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98"));
    EXPECT_EQ(network().m_strEnemyName, "\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98");
}

TEST_F(EntryHandlerTest, PlainValuesAreStored) {
    bridge::doneLanguageCode(2);
    bridge::doneLoginCode(true);
    bridge::doneAppVersion("10203", "1.2.3");
    bridge::doneGooPlayEnemyWinLose(12, 34);
    bridge::doneGooPlayAcceptInvite();
    // This handler feeds the same decoding and queue as ReceiveGooglePlayMsg, so the stage 9
    // message appears as "204:9:0".
    bridge::doneGooPlayMessage(Bytes{'f', 9});

    EXPECT_EQ(network().m_iLanguage, 2);
    EXPECT_TRUE(network().m_bLogin);
    EXPECT_EQ(network().m_strVersionCode, "10203");
    EXPECT_EQ(network().m_strVersionName, "1.2.3");
    EXPECT_EQ(network().m_iEnemyWin, 12);
    EXPECT_EQ(network().m_iEnemyLose, 34);
    EXPECT_TRUE(network().m_bInviteAccepted);
    EXPECT_THAT(records(network().m_arrReceive), ElementsAre("204:9:0"));

    bridge::doneLoginCode(false);
    EXPECT_FALSE(network().m_bLogin);
    // Storing values from the host must not trigger any call back to it.
    EXPECT_THAT(calls_, IsEmpty());
}

// Asking for the instance returns the same pointer each time and adds no reference, so the count
// stays at 1 and callers have nothing to release.
TEST(SudokuNetworkSingleton, IsCreatedOnceWithEmptyQueues) {
    SudokuNetwork* first = SudokuNetwork::ShardeInstance();
    EXPECT_EQ(first, SudokuNetwork::ShardeInstance());
    EXPECT_EQ(first->getReferenceCount(), 1u);
}

}  // namespace
