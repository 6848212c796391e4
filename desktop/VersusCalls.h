#pragma once
// What the runner's two ways of playing versus (a room, a lobby) share: the
// front that hands the game's versus messages to them, the calls that hand
// what the other player did to the game, and the real-time waits of the
// script's `await`.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "engine/HostCalls.h"
#include "room/RoomHost.h"

namespace desktop {

using GameMessageSink = std::function<void(int code, int value, int extra)>;

// `inner` with `sink` in front of it: every call still reaches `inner`, and
// the game's doJniMessage(code, value, extra) reaches `sink` first.
std::shared_ptr<engine::HostCallService> versusFront(GameMessageSink sink,
                                                     std::shared_ptr<engine::HostCallService> inner);

// One native entry point of the game, called with what the other host delivered.
void deliverToGame(const room::Delivery& delivery);

// Steps `stepOnce` until `done` holds or `seconds` of real time pass; false then.
bool waitFor(double seconds, const std::function<bool()>& done, const std::function<void()>& stepOnce);

// Takes the arrived opcodes up to and including the first `opcode`; true when
// it was among them (an await for it is answered), false when all were taken.
bool takeUpTo(std::deque<std::uint8_t>& arrivals, std::uint8_t opcode);

double monotonicSeconds();

// The Multi stage of each match a room's owner starts: `fixed`, or one at random.
std::function<int()> stagePicker(std::optional<int> fixed);

}  // namespace desktop
