#include "data/HintEconomy.h"

#include <algorithm>
#include <cstdint>

#include "data/hDataManager.h"
#include "engine/Clock.h"

namespace hint {
namespace {

constexpr char kRewardTaken[] = "-1";

}  // namespace

std::int32_t dateStamp(const std::tm& localDate) {
    // Worked out in 64 bits: years past 214747 would overflow; their stamp stays at the 32-bit limit.
    const std::int64_t stamp = (std::int64_t{localDate.tm_year} + 1900) * 10000 +
                               (std::int64_t{localDate.tm_mon} + 1) * 100 + localDate.tm_mday;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stamp, INT32_MIN, INT32_MAX));
}

bool dailyGiftDue(std::int64_t storedStamp, std::int32_t today) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(storedStamp & 0xffffffff)) < today;
}

bool grantDailyHint(hDataManager& store) {
    const std::int32_t today = dateStamp(engine::Clock::localDate());
    if (!dailyGiftDue(store.m_lHintDayTime, today)) return false;
    store.SaveHintDayTime(today);
    store.SaveAddHintCount(kDailyGift);
    return true;
}

OutOfHintsPopup outOfHintsPopup(hDataManager& store) {
    if (store.Load_HintZero()) return OutOfHintsPopup::Shop;
    store.Save_HintZero(true);
    return OutOfHintsPopup::FreeOffer;
}

void acceptFreeOffer(hDataManager& store) { store.SaveAddHintCount(kFreeOfferHints); }

int purchasedHints(int packIndex) {
    switch (packIndex) {
    case 0: return 5;
    case 1: return 70;
    default: return 0;
    }
}

bool adDue(int admobTime) { return admobTime >= kAdIntervalSeconds; }

bool settleAdTime(hDataManager& store) {
    if (adDue(store.m_iAdmobTime)) {
        store.SaveAdmobTime(0);
        return true;
    }
    store.SaveAdmobTime();
    return false;
}

std::optional<int> takeReward(hDataManager& store) {
    const int amount = store.getReward();
    if (amount < 1) return std::nullopt;
    // A reward handed out while its record still says it is waiting would be
    // credited again at the next start; it waits until the record can be marked.
    if (!store.saveFileIfWritable(kRewardTaken, SAVE_REWARD)) return std::nullopt;
    return amount;
}

}  // namespace hint
