/*
 * Runs a match over one link: each step polls the link into the room host, then sorts the host's
 * deliveries into two queues. pump() steps and hands the pending queue to the game; the waits only
 * step, so deliveries gather until the next pump(). Opcodes are queued separately, so awaiting one
 * leaves its delivery for the game.
 */
#include "VersusRoom.h"

#include "VersusCalls.h"

namespace desktop {

VersusRoom::VersusRoom(const VersusRoomSettings& settings, std::unique_ptr<room::RoomLink> link)
    : host_(settings.role, settings.self, stagePicker(settings.fixedStage)), link_(std::move(link)) {}

std::unique_ptr<VersusRoom> VersusRoom::open(const VersusRoomSettings& settings, std::string& error) {
    auto link = settings.role == room::Role::Owner ? room::RoomLink::listen(settings.endpoint, error)
                                                   : room::RoomLink::join(settings.endpoint, error);
    if (!link) return nullptr;
    return std::unique_ptr<VersusRoom>(new VersusRoom(settings, std::move(link)));
}

std::shared_ptr<engine::HostCallService> VersusRoom::inFrontOf(std::shared_ptr<engine::HostCallService> inner) {
    // The lambda holds a bare `this`: the room must outlive calls through the front.
    return versusFront([this](int code, int value, int extra) { host_.onGameMessage(code, value, extra); },
                       std::move(inner));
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
    // 1024 waiting deliveries stay; at 1025 all are dropped. The host is emptied again after the
    // cut-off, so what that produced survives the clear.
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
        deliverToGame(d);
    }
}

bool VersusRoom::awaitJoined(double seconds) {
    auto joined = [this] {
        // With 3 joins and 1 awaited, this succeeds at once and records 3: both joins answer one
        // wait.
        if (host_.joins() <= joinsAwaited_) return false;
        joinsAwaited_ = host_.joins();
        return true;
    };
    return waitFor(seconds, joined, [this] { step(); });
}

bool VersusRoom::awaitMessage(std::uint8_t opcode, double seconds) {
    // Opcodes queued before the match are discarded too, so waiting out of order loses them.
    auto found = [this, opcode] { return takeUpTo(arrivals_, opcode); };
    return waitFor(seconds, found, [this] { step(); });
}

}  // namespace desktop
