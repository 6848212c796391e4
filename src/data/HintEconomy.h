#pragma once
// Hint economy: the once-a-day gift, the ad-time counter, purchases and the
// reward hand-off from the host.
#include <cstdint>
#include <ctime>
#include <optional>

class hDataManager;

namespace hint {

inline constexpr int kDailyGift = 1;
inline constexpr int kFreeOfferHints = 5;
inline constexpr int kAdIntervalSeconds = 180;

// The local date as YYYYMMDD.
std::int32_t dateStamp(const std::tm& localDate);

// The gift is due when the stored stamp (its low 32 bits) lies before today;
// a stamp in the future gives nothing until that day has passed.
bool dailyGiftDue(std::int64_t storedStamp, std::int32_t today);

// The daily gift on a main-menu visit, dated by the engine's clock: stores
// today's stamp and adds one hint when due. True when the gift was given, so
// the caller shows its popup.
bool grantDailyHint(hDataManager& store);

enum class OutOfHintsPopup { FreeOffer, Shop };

// The hint button was pressed with no hint left: the free offer the first time,
// marked as shown at once whether or not it is taken; the hint shop ever after.
OutOfHintsPopup outOfHintsPopup(hDataManager& store);
// The free offer's ok: its hints are credited at once, without word from the host.
void acceptFreeOffer(hDataManager& store);

// Hints of a purchased pack: 5 for pack 0, 70 for pack 1, none otherwise.
int purchasedHints(int packIndex);

// A full-screen ad is due after this much play since the last one.
bool adDue(int admobTime);
// Retry and next stage: when an ad is due the counter restarts at 0 and true is
// returned (the caller asks the host for the ad); otherwise the counter is stored.
bool settleAdTime(hDataManager& store);

// A reward amount waiting in record 17 (1 or more) is taken once: record 17
// becomes "-1" and the amount is returned. A reward whose record cannot be
// marked stays pending and is not returned. Crediting the hints is up to the
// reward notice.
std::optional<int> takeReward(hDataManager& store);

}  // namespace hint
