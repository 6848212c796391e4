#include "VersusLobby.h"

#include <cstdio>
#include <utility>

#include "VersusCalls.h"
#include "VersusRoom.h"
#include "bridge/SudokuNetwork.h"
#include "shell/SceneFlow.h"

namespace desktop {
namespace {

room::Delivery message(std::initializer_list<std::uint8_t> bytes) {
    room::Delivery d;
    d.kind = room::Delivery::Kind::Message;
    d.bytes = bytes;
    return d;
}

}  // namespace

VersusLobby::VersusLobby(const VersusLobbySettings& settings, std::unique_ptr<lobby::Broker> broker)
    : settings_(settings),
      broker_(std::move(broker)),
      pairing_(*broker_, lobby::roomKeys(settings.roomCode),
               static_cast<std::uint8_t>(settings.fixedStage.value_or(0))),
      self_(settings.self) {
    lossesSeen_ = broker_->losses();
}

VersusLobby::~VersusLobby() {
    // A closed window leaves the pair and the slot: nobody is handed this player.
    if (link_) {
        link_->leave();
        refused_ += link_->refused();
    }
    pairing_.cancel();
    if (refused_ > 0) std::fprintf(stderr, "sudoku: the lobby dropped %d messages that did not open\n", refused_);
}

std::unique_ptr<VersusLobby> VersusLobby::open(const VersusLobbySettings& settings, std::string& error) {
    if (!lobby::cryptoReady()) {
        error = "libsodium cannot start";
        return nullptr;
    }
    auto broker = lobby::connectBroker(settings.address, error);
    if (!broker) return nullptr;
    return std::unique_ptr<VersusLobby>(new VersusLobby(settings, std::move(broker)));
}

std::shared_ptr<engine::HostCallService> VersusLobby::inFrontOf(std::shared_ptr<engine::HostCallService> inner) {
    return versusFront([this](int code, int value, int extra) { onGameMessage(code, value, extra); },
                       std::move(inner));
}

void VersusLobby::seek() {
    dissolve();
    wantsMatch_ = true;
    if (!broker_->connected()) {
        tell("the lobby at " + settings_.address.shown() + " cannot be reached");
        wantsMatch_ = false;
        // A wait that opened (the player was signed in until a moment ago) ends.
        if (signedIn_) queue(message({'m'}));
        return;
    }
    pairing_.start(monotonicSeconds());
}

void VersusLobby::dissolve() {
    if (!link_) return;
    link_->poll(*host_, monotonicSeconds());
    link_->leave();
    takeDeliveries();
    refused_ += link_->refused();
    link_.reset();
    host_.reset();
}

void VersusLobby::onGameMessage(int code, int value, int extra) {
    switch (code) {
    case hostmsg::kMsgVersus:
    case hostmsg::kMsgFriends:
    case hostmsg::kMsgInvitations: seek(); return;
    case hostmsg::kMsgVersusRetry:
        // A rematch with the player of the last match, if still there.
        if (!host_ || !host_->peerPresent()) return seek();
        break;
    case hostmsg::kMsgVersusWaitTimeout:
        wantsMatch_ = false;
        pairing_.cancel();
        break;
    case hostmsg::kMsgMultiScore:
        self_.wins = value;
        self_.losses = extra;
        break;
    default: break;
    }
    if (host_) host_->onGameMessage(code, value, extra);
    if (code == hostmsg::kMsgVersusLeave) {
        // Whoever leaves a match leaves its pair; the next VS MATCH pairs anew.
        wantsMatch_ = false;
        pairing_.cancel();
        dissolve();
    }
}

void VersusLobby::takeDeliveries() {
    if (!host_) return;
    for (auto& d : host_->takeDeliveries()) {
        if (d.kind == room::Delivery::Kind::SendMsg && d.first == room::code::kMatchReport) wantsMatch_ = false;
        queue(std::move(d));
    }
    joins_ += host_->joins() - std::exchange(hostJoins_, host_->joins());
    // As with a room: what piles up while a script awaits is bounded, and a
    // peer past it is flooding and is cut off.
    if (pending_.size() <= VersusRoom::kMaxPendingDeliveries || !link_) return;
    pending_.clear();
    link_->cutOff(*host_);
    for (auto& d : host_->takeDeliveries()) queue(std::move(d));
}

void VersusLobby::lobbyLost() {
    if (!signedIn_) return;
    tell("lost the lobby at " + settings_.address.shown() + (link_ ? "; the match ends without a result" : ""));
    // Signed out first, so that waiting for the sign-in means the return.
    signedIn_ = false;
    queue(message({'a', 0}));
    const bool paired = link_ != nullptr;
    const bool waiting = wantsMatch_ || pairing_.searching();
    pairing_.cancel();
    if (link_) refused_ += link_->refused();
    link_.reset();
    host_.reset();
    wantsMatch_ = false;
    // Nobody wins or loses a match the lobby cut: it ends for both (and the
    // wait ends, and the retry on a result screen dims).
    endMatch_ = paired && !waiting;
    queue(message({'m'}));
}

void VersusLobby::tell(const std::string& text) {
    std::fprintf(stderr, "sudoku: %s\n", text.c_str());
    if (settings_.notice) settings_.notice(text);
}

void VersusLobby::queue(room::Delivery d) {
    if (d.kind == room::Delivery::Kind::Message && !d.bytes.empty()) {
        arrivals_.push_back(d.bytes[0]);
        if (arrivals_.size() > VersusRoom::kMaxArrivals) arrivals_.pop_front();
    }
    pending_.push_back(std::move(d));
}

// Signed in while the lobby answers: the versus message 'a' says so, in its
// place among the others (a script can wait for it).
void VersusLobby::reportSignIn() {
    const bool online = broker_->connected();
    // The first report says it either way: whatever the host said before.
    if (online == signedIn_ && reported_) return;
    reported_ = true;
    signedIn_ = online;
    queue(message({'a', static_cast<std::uint8_t>(online ? 1 : 0)}));
}

void VersusLobby::step() {
    const double now = monotonicSeconds();
    broker_->pump();
    if (const std::uint64_t losses = broker_->losses(); losses != lossesSeen_) {
        lossesSeen_ = losses;
        lobbyLost();
    }
    reportSignIn();
    pairing_.poll(now);
    if (auto match = pairing_.takeMatch()) {
        const bool bothChose = settings_.fixedStage && match->peerStage != 0;
        host_ = std::make_unique<room::RoomHost>(match->waiter ? room::Role::Owner : room::Role::Joiner, self_,
                                                 stagePicker(bothChose ? settings_.fixedStage : std::nullopt));
        hostJoins_ = 0;
        host_->onGameMessage(hostmsg::kMsgVersus, 30, 0);
        link_ = std::make_unique<lobby::PairLink>(*broker_, std::move(*match), now);
        link_->begin(*host_, now);
    }
    if (link_ && !link_->poll(*host_, now)) {
        takeDeliveries();
        const bool neverMet = host_->joins() == 0;
        refused_ += link_->refused();
        link_.reset();
        host_.reset();
        // A pair whose other half never came: the search goes on.
        if (neverMet && wantsMatch_) pairing_.start(now);
    }
    takeDeliveries();
}

void VersusLobby::pump() {
    step();
    while (!pending_.empty()) {
        const room::Delivery d = std::move(pending_.front());
        pending_.pop_front();
        deliverToGame(d);
    }
    if (endMatch_) {
        endMatch_ = false;
        // A match under way ends without a result: back to the main menu, as
        // when its intro gives up. On a result screen the retry dims.
        auto* network = SudokuNetwork::ShardeInstance();
        if (network->m_bMatchRunning && network->m_iMultiResult == 0) {
            SudokuNetwork::MultiDataInit();
            flow::goTo(flow::Screen::MainMenu);
        } else {
            deliverToGame(message({'k'}));
        }
    }
}

bool VersusLobby::awaitJoined(double seconds) {
    auto joined = [this] {
        if (joins_ <= joinsAwaited_) return false;
        joinsAwaited_ = joins_;
        return true;
    };
    return waitFor(seconds, joined, [this] { step(); });
}

bool VersusLobby::awaitMessage(std::uint8_t opcode, double seconds) {
    auto found = [this, opcode] { return takeUpTo(arrivals_, opcode); };
    return waitFor(seconds, found, [this] { step(); });
}

}  // namespace desktop
