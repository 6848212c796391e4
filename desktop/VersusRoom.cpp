#include "VersusRoom.h"

#include <chrono>
#include <random>
#include <thread>

#include "bridge/NativeHandlers.h"
#include "data/HostMessage.h"

namespace desktop {
namespace {

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void deliver(const room::Delivery& d) {
    using Kind = room::Delivery::Kind;
    switch (d.kind) {
    case Kind::Message: bridge::doneGooPlayMessage(d.bytes); break;
    case Kind::SendMsg: bridge::doneGooPlaySendMsg(d.first); break;
    case Kind::OtherName: bridge::doneGooPlayOtherName(d.bytes); break;
    case Kind::EnemyNation: bridge::doneGooPlayEnemyNation(d.bytes); break;
    case Kind::EnemyWinLose: bridge::doneGooPlayEnemyWinLose(d.first, d.second); break;
    }
}

std::function<int()> stagePicker(std::optional<int> fixed) {
    if (fixed) return [stage = *fixed] { return stage; };
    auto random = std::make_shared<std::mt19937>(std::random_device{}());
    return [random] { return std::uniform_int_distribution<int>(1, room::kMaxStage)(*random); };
}

// The host-call service with the room in front.
class RoomFront final : public engine::HostCallService {
public:
    RoomFront(room::RoomHost& host, std::shared_ptr<engine::HostCallService> inner)
        : host_(host), inner_(std::move(inner)) {}

    void callStaticVoid(const engine::HostCall& call) override {
        const hostmsg::HostMethod& message = hostmsg::kJniMessage;
        if (call.classPath == message.classPath && call.method == message.name && call.signature == message.signature &&
            call.args.size() == 3) {
            host_.onGameMessage(std::get<int>(call.args[0]), std::get<int>(call.args[1]), std::get<int>(call.args[2]));
        }
        if (inner_) inner_->callStaticVoid(call);
    }

    std::optional<std::string> callStaticString(const engine::HostCall& call) override {
        return inner_ ? inner_->callStaticString(call) : std::nullopt;
    }

private:
    room::RoomHost& host_;
    std::shared_ptr<engine::HostCallService> inner_;
};

}  // namespace

VersusRoom::VersusRoom(const VersusRoomSettings& settings, std::unique_ptr<room::RoomLink> link)
    : host_(settings.role, settings.self, stagePicker(settings.fixedStage)), link_(std::move(link)) {}

std::unique_ptr<VersusRoom> VersusRoom::open(const VersusRoomSettings& settings, std::string& error) {
    auto link = settings.role == room::Role::Owner ? room::RoomLink::listen(settings.endpoint, error)
                                                   : room::RoomLink::join(settings.endpoint, error);
    if (!link) return nullptr;
    return std::unique_ptr<VersusRoom>(new VersusRoom(settings, std::move(link)));
}

std::shared_ptr<engine::HostCallService> VersusRoom::inFrontOf(std::shared_ptr<engine::HostCallService> inner) {
    return std::make_shared<RoomFront>(host_, std::move(inner));
}

void VersusRoom::step() {
    link_->poll(host_, monotonicSeconds());
    takeDeliveries();
    // What the game sent during its last frame goes out now, not a frame later.
    link_->poll(host_, monotonicSeconds());
}

void VersusRoom::takeDeliveries() {
    for (auto& d : host_.takeDeliveries()) {
        if (d.kind == room::Delivery::Kind::Message && !d.bytes.empty()) {
            arrivals_.push_back(d.bytes[0]);
            if (arrivals_.size() > kMaxArrivals) arrivals_.pop_front();
        }
        pending_.push_back(std::move(d));
    }
    if (pending_.size() <= kMaxPendingDeliveries) return;
    pending_.clear();
    link_->cutOff(host_, monotonicSeconds());
    for (auto& d : host_.takeDeliveries()) pending_.push_back(std::move(d));
}

void VersusRoom::pump() {
    step();
    while (!pending_.empty()) {
        const room::Delivery d = std::move(pending_.front());
        pending_.pop_front();
        deliver(d);
    }
}

namespace {

template <typename Done>
bool waitFor(double seconds, Done done, const std::function<void()>& stepOnce) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        stepOnce();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

bool VersusRoom::awaitJoined(double seconds) {
    auto joined = [this] {
        if (host_.joins() <= joinsAwaited_) return false;
        joinsAwaited_ = host_.joins();
        return true;
    };
    return waitFor(seconds, joined, [this] { step(); });
}

bool VersusRoom::awaitMessage(std::uint8_t opcode, double seconds) {
    auto found = [this, opcode] {
        while (!arrivals_.empty()) {
            const std::uint8_t next = arrivals_.front();
            arrivals_.pop_front();
            if (next == opcode) return true;
        }
        return false;
    };
    return waitFor(seconds, found, [this] { step(); });
}

}  // namespace desktop
