// The texts and byte arrays the host reports: country codes, the opponent's
// name and country, the in-app prices.
#include <cstdlib>

#include "FuzzInput.h"
#include "bridge/HostText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    if (bridge::ownNationFromCode(text).size() > 4) std::abort();  // two bytes, or "none"
    if (bridge::enemyNationFromCode(text).size() > 4) std::abort();

    const auto bytes = fuzz::bytesOf(data, size);
    const std::size_t limit = size == 0 ? 0 : data[0];
    if (bridge::textFromBytes(bytes, limit).size() > limit) std::abort();
    if (bridge::textFromBytes(bytes, bridge::kEnemyNationBytes).size() > bridge::kEnemyNationBytes) std::abort();
    bridge::enemyNameFromBytes(bytes);

    const auto prices = bridge::splitInappPrice(text);
    if (prices[1] && !prices[0]) std::abort();
    return 0;
}
