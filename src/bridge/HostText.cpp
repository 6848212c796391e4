/*
 * Cuts the texts the host sends down to the size the bridge keeps. Country codes and byte arrays
 * end at the first zero byte or at a fixed length, whichever comes first, as a C string in a fixed
 * buffer would. Empty country codes become a marker text, so later code need not handle an empty
 * one.
 */
#include "bridge/HostText.h"

#include <algorithm>

#include "bridge/SudokuNetwork.h"

namespace bridge {
namespace {

constexpr std::size_t kOwnNationLetters = 2;  // two letters + terminator
constexpr std::size_t kEnemyNameBytes = 255;  // 256-byte buffer, terminated
constexpr const char* kNoNation = SudokuNetwork::kNoNation;
constexpr const char* kFallbackName = "player2";

std::string_view upToZero(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

}  // namespace

std::string ownNationFromCode(std::string_view code) {
    code = upToZero(code);
    std::string nation(code.substr(0, kOwnNationLetters));
    // Only ASCII capitals change, whatever the locale: "KOR" is first cut to "KO" and then becomes
    // "ko".
    for (char& letter : nation) {
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    }
    return nation.empty() ? kNoNation : nation;
}

std::string enemyNationFromCode(std::string_view code) {
    code = upToZero(code);
    std::string nation(code.substr(0, kEnemyNationBytes));
    return nation.empty() ? kNoNation : nation;
}

std::string textFromBytes(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    const auto limit = bytes.first(std::min(bytes.size(), maxBytes));
    const auto end = std::find(limit.begin(), limit.end(), std::uint8_t{0});
    return std::string(limit.begin(), end);
}

std::string enemyNameFromBytes(std::span<const std::uint8_t> bytes) {
    // The whole array is measured, zero bytes included, and a name that is too long is replaced
    // rather than cut: 255 bytes pass, 256 give "player2".
    if (bytes.size() > kEnemyNameBytes) return kFallbackName;
    return textFromBytes(bytes, kEnemyNameBytes);
}

std::array<std::optional<std::string>, 2> splitInappPrice(std::string_view text) {
    std::array<std::optional<std::string>, 2> prices;
    const std::size_t bar = text.find('|');
    // Without a bar the whole text is the first price and the second stays unset. "A|B|C" gives
    // "A" and "B"; "A|" gives "A" and a second piece that is set but empty.
    prices[0] = std::string(text.substr(0, bar));
    if (bar != std::string_view::npos) {
        const std::string_view rest = text.substr(bar + 1);
        prices[1] = std::string(rest.substr(0, rest.find('|')));
    }
    return prices;
}

}  // namespace bridge
