/*
 * Carries out a script's `native` command by looking up the entry name in a fixed table of small
 * adapters, each of which unpacks the argument list by position and calls a bridge or promo
 * function. Control goes from callNativeEntry through handlers() to one adapter, on the caller's
 * thread. The adapters trust position and type, so the arguments must already be converted by the
 * kinds that NativeEntries.cpp lists for the same name.
 */
#include "NativeCommands.h"

#include <functional>
#include <map>

#include "bridge/NativeHandlers.h"
#include "promo/MoreNative.h"

namespace desktop {
namespace {

using Args = std::vector<NativeValue>;

// The readers check instead of converting: at() throws when the argument is absent and std::get
// throws when it holds another type, so an int is not accepted where a bool is expected.
int intAt(const Args& a, std::size_t i) { return std::get<int>(a.at(i)); }
bool boolAt(const Args& a, std::size_t i) { return std::get<bool>(a.at(i)); }
const std::string& textAt(const Args& a, std::size_t i) { return std::get<std::string>(a.at(i)); }
const std::vector<std::uint8_t>& bytesAt(const Args& a, std::size_t i) {
    return std::get<std::vector<std::uint8_t>>(a.at(i));
}

using Handler = std::function<void(const Args&)>;

const std::map<std::string, Handler>& handlers() {
    // Built on the first call and then reused. A new entry needs a row here and one in
    // nativeEntries() with the kinds in the same order; without the row there, the script parser
    // rejects the name before it gets here.
    static const std::map<std::string, Handler> table{
        {"doneCountryCode", [](const Args& a) { bridge::doneCountryCode(textAt(a, 0)); }},
        {"doneLanguageCode", [](const Args& a) { bridge::doneLanguageCode(intAt(a, 0)); }},
        {"doneLoginCode", [](const Args& a) { bridge::doneLoginCode(boolAt(a, 0)); }},
        {"doneAppVersion", [](const Args& a) { bridge::doneAppVersion(textAt(a, 0), textAt(a, 1)); }},
        {"doneGooPlayMessage", [](const Args& a) { bridge::doneGooPlayMessage(bytesAt(a, 0)); }},
        {"doneGooPlayOtherName", [](const Args& a) { bridge::doneGooPlayOtherName(bytesAt(a, 0)); }},
        {"doneGooPlayEnemyNation", [](const Args& a) { bridge::doneGooPlayEnemyNation(bytesAt(a, 0)); }},
        {"doneGooPlayEnemyWinLose", [](const Args& a) { bridge::doneGooPlayEnemyWinLose(intAt(a, 0), intAt(a, 1)); }},
        {"doneGooPlaySendMsg", [](const Args& a) { bridge::doneGooPlaySendMsg(intAt(a, 0)); }},
        {"doneGooPlayAcceptInvite", [](const Args&) { bridge::doneGooPlayAcceptInvite(); }},
        {"doneInappPurchase", [](const Args& a) { bridge::doneInappPurchase(intAt(a, 0)); }},
        {"doneInappPrice", [](const Args& a) { bridge::doneInappPrice(textAt(a, 0)); }},
        {"doneInappReward", [](const Args& a) { bridge::doneInappReward(textAt(a, 0)); }},
        {"NativeMoreSet",
         [](const Args& a) {
             promo::nativeMoreSet(textAt(a, 0), textAt(a, 1), textAt(a, 2), textAt(a, 3), textAt(a, 4), intAt(a, 5),
                                  intAt(a, 6));
         }},
        {"NativeInstallPackage", [](const Args& a) { promo::nativeInstallPackage(textAt(a, 0)); }},
    };
    return table;
}

}  // namespace

bool callNativeEntry(const std::string& entry, const std::vector<NativeValue>& args, std::string& error) {
    const auto& table = handlers();
    const auto found = table.find(entry);
    // An unknown name is the one failure reported through error; exceptions from a handler pass on
    // to the caller.
    if (found == table.end()) {
        error = "native entry point '" + entry + "' has no handler in this build";
        return false;
    }
    found->second(args);
    return true;
}

}  // namespace desktop
