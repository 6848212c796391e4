/*
 * Describes as plain data which native entry points a script may name and what argument kinds each
 * takes, so the script parser can check and convert a command before anything runs. Lookups hand
 * out pointers into one static table that is not changed after it is built, so they stay usable
 * while the program runs.
 */
#include "NativeEntries.h"

namespace desktop {

const std::vector<NativeEntry>& nativeEntries() {
    using K = NativeArgKind;
    // The kinds stand in the order the script writes the arguments. A Bytes parameter swallows the
    // remaining words, so it has to be the last one of its entry.
    static const std::vector<NativeEntry> entries{
        {"doneCountryCode", {K::String}},
        {"doneLanguageCode", {K::Int}},
        {"doneLoginCode", {K::Bool}},
        {"doneAppVersion", {K::String, K::String}},
        {"doneGooPlayMessage", {K::Bytes}},
        {"doneGooPlayOtherName", {K::Bytes}},
        {"doneGooPlayEnemyNation", {K::Bytes}},
        {"doneGooPlayEnemyWinLose", {K::Int, K::Int}},
        {"doneGooPlaySendMsg", {K::Int}},
        {"doneGooPlayAcceptInvite", {}},
        {"doneInappPurchase", {K::Int}},
        {"doneInappPrice", {K::String}},
        {"doneInappReward", {K::String}},
        {"NativeMoreSet", {K::String, K::String, K::String, K::String, K::String, K::Int, K::Int}},
        {"NativeInstallPackage", {K::String}},
    };
    return entries;
}

const NativeEntry* findNativeEntry(std::string_view name) {
    // The match is exact and case-sensitive, and an unknown name gives null, which the caller must
    // test.
    for (const NativeEntry& entry : nativeEntries()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace desktop
