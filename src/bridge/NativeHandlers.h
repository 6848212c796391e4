#pragma once
// What each native entry point does, as plain functions over plain values.
// The exported JNI functions convert the host's strings and arrays and call
// these; the host calls them on the engine's main thread.
#include <cstdint>
#include <span>
#include <string>

namespace bridge {

void doneCountryCode(const std::string& code);
void doneLanguageCode(int index);
void doneLoginCode(bool signedIn);
void doneAppVersion(const std::string& code, const std::string& name);
void doneGooPlayMessage(std::span<const std::uint8_t> bytes);
void doneGooPlayOtherName(std::span<const std::uint8_t> bytes);
void doneGooPlayEnemyNation(std::span<const std::uint8_t> bytes);
void doneGooPlayEnemyWinLose(int win, int lose);
void doneGooPlaySendMsg(int code);
void doneGooPlayAcceptInvite();
void doneInappPurchase(int index);
void doneInappPrice(const std::string& text);
void doneInappReward(const std::string& text);

}  // namespace bridge
