#pragma once
// The more-games catalogue as plain values: reading the JSON document (every
// value type-checked, a value of the wrong type reads as its default) and the
// rules that decide which promoted apps this device may show.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/MoreTypes.h"

namespace promo {

// The six screen pictures, in the order the screen takes them.
constexpr std::size_t kEtcCount = 6;
enum EtcIndex : std::uint8_t { ETC_BG = 0, ETC_GOTIT, ETC_ICONBACK, ETC_MORE, ETC_START, ETC_X };

// The value every missing text reads as.
inline constexpr std::string_view kEmptyWord = "empty";
constexpr int kDefaultRate = 10;

// The catalogue keys of the six screen pictures; the background's depends on the grid shape.
std::array<std::string_view, kEtcCount> etcKeys(VELM_SCREEN screen);

// One "PACKAGE" item, with the keys of one platform.
struct CatalogueItem {
    std::string allow{kEmptyWord};   // countries the app may be shown in
    std::string deny{kEmptyWord};    // countries it must not be shown in
    std::string appId{kEmptyWord};   // its store identifier
    std::string imgUrl{kEmptyWord};  // icon address without extension
};

struct Catalogue {
    std::string denyAppIds{kEmptyWord};
    std::int16_t rate = kDefaultRate;
    std::array<std::string, kEtcCount> etc{std::string(kEmptyWord), std::string(kEmptyWord), std::string(kEmptyWord),
                                           std::string(kEmptyWord), std::string(kEmptyWord), std::string(kEmptyWord)};
    std::vector<CatalogueItem> items;  // every item that is an object, in order
};

// Nullopt when the text is not one JSON object. A text value of another type,
// a "RATE" that is not a whole number, a "PACKAGE" that is not an array and an
// item that is not an object read as their defaults (an item that is not an
// object is left out). A "RATE" outside 16 bits is held at the nearest limit.
std::optional<Catalogue> readCatalogue(std::string_view text, VELM_OS os, VELM_SCREEN screen);

// Splits at every separator and appends the pieces: an empty piece between two
// separators counts, a trailing separator adds none.
void splitPieces(std::vector<std::string>& out, const std::string& text, char separator);

bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Empty, or "empty" in any letter case.
bool isEmptyWord(std::string_view text);
// A country list that restricts nothing: empty, "empty" or "all" in any letter case.
bool isOpenList(std::string_view list);
// The first two characters of each (fewer when shorter) are equal, letter case ignored.
bool countryMatches(std::string_view piece, std::string_view country);

// True when the catalogue's deny list names this app: the catalogue is then withheld.
bool deniesApp(const std::string& denyAppIds, std::string_view ownAppId);
// Whether this device shows the item: it needs an identifier and a picture, is
// never this app itself, and passes the allow list or else the deny list.
bool keepItem(const CatalogueItem& item, std::string_view ownAppId, std::string_view country);

}  // namespace promo
