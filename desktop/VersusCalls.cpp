/*
 * Links a versus game to the other player in both directions. Outgoing calls pass through a front
 * that copies game messages to a sink before handing them to the inner service; incoming
 * deliveries become bridge calls into the game. The remaining helpers serve the waiting and the
 * choice of stage.
 */
#include "VersusCalls.h"

#include <chrono>
#include <random>
#include <thread>

#include "bridge/NativeHandlers.h"
#include "data/HostMessage.h"

namespace desktop {
namespace {

class VersusFront final : public engine::HostCallService {
public:
    VersusFront(GameMessageSink sink, std::shared_ptr<engine::HostCallService> inner)
        : sink_(std::move(sink)), inner_(std::move(inner)) {}

    void callStaticVoid(const engine::HostCall& call) override {
        const hostmsg::HostMethod& message = hostmsg::kJniMessage;
        // The count is checked too, so the three reads below stay in range. A matching call still
        // goes on to the inner service afterwards.
        if (call.classPath == message.classPath && call.method == message.name && call.signature == message.signature &&
            call.args.size() == 3) {
            sink_(std::get<int>(call.args[0]), std::get<int>(call.args[1]), std::get<int>(call.args[2]));
        }
        if (inner_) inner_->callStaticVoid(call);
    }

    std::optional<std::string> callStaticString(const engine::HostCall& call) override {
        return inner_ ? inner_->callStaticString(call) : std::nullopt;
    }

private:
    GameMessageSink sink_;
    std::shared_ptr<engine::HostCallService> inner_;
};

}  // namespace

std::shared_ptr<engine::HostCallService> versusFront(GameMessageSink sink,
                                                     std::shared_ptr<engine::HostCallService> inner) {
    return std::make_shared<VersusFront>(std::move(sink), std::move(inner));
}

void deliverToGame(const room::Delivery& d) {
    using Kind = room::Delivery::Kind;
    switch (d.kind) {
    case Kind::Message: bridge::doneGooPlayMessage(d.bytes); break;
    case Kind::SendMsg: bridge::doneGooPlaySendMsg(d.first); break;
    case Kind::OtherName: bridge::doneGooPlayOtherName(d.bytes); break;
    case Kind::EnemyNation: bridge::doneGooPlayEnemyNation(d.bytes); break;
    case Kind::EnemyWinLose: bridge::doneGooPlayEnemyWinLose(d.first, d.second); break;
    }
}

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Steps and tests before looking at the deadline, so even a wait of 0 seconds gets one full round,
// and something arriving in the last round still counts.
bool waitFor(double seconds, const std::function<bool()>& done, const std::function<void()>& stepOnce) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        stepOnce();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::function<int()> stagePicker(std::optional<int> fixed) {
    if (fixed) return [stage = *fixed] { return stage; };
    // Shared because std::function copies its target: copies of the picker then draw from one
    // sequence instead of repeating each other's stages.
    auto random = std::make_shared<std::mt19937>(std::random_device{}());
    return [random] { return std::uniform_int_distribution<int>(1, room::kMaxStage)(*random); };
}

// Consumes what it passes over: with 5, 7, 9 queued, asking for 7 removes 5 and 7 and leaves 9,
// while asking for 8 empties the queue and returns false.
bool takeUpTo(std::deque<std::uint8_t>& arrivals, std::uint8_t opcode) {
    while (!arrivals.empty()) {
        const std::uint8_t next = arrivals.front();
        arrivals.pop_front();
        if (next == opcode) return true;
    }
    return false;
}

}  // namespace desktop
