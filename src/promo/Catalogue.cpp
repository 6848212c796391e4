/*
 * Turns the JSON catalogue of promoted apps into plain values and decides what a device may show
 * from it. readCatalogue does the reading; deniesApp then judges the whole catalogue and keepItem
 * each single item. Both rules cut their lists at '|' through splitPieces and compare without
 * regard to letter case. A missing or mistyped text becomes kEmptyWord, which the rules treat like
 * a blank one, so they need not know why a value is absent. No state is kept between calls.
 */
#include "promo/Catalogue.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>

namespace promo {
namespace {

// std::tolower is undefined for negative values other than EOF, so a char above 127 has to pass
// through unsigned char first.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The member of an object, or null when it is missing.
const Json::Value* member(const Json::Value& object, std::string_view key) {
    // The key is passed as a begin and end pointer, so the view needs no terminating zero.
    return object.find(key.data(), key.data() + key.size());
}

// The text under the key, or the default when it is missing or not a text.
std::string textOf(const Json::Value& object, std::string_view key) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || !value->isString()) return std::string(kEmptyWord);
    return value->asString();
}

// A rate of 40000 is held at 32767, but a number too large for int fails isInt and reads as the
// default 10, as 2.5 does.
std::int16_t rateOf(const Json::Value& object) {
    const Json::Value* value = member(object, "RATE");
    if (value == nullptr || !value->isInt()) return kDefaultRate;
    const int rate = value->asInt();
    return static_cast<std::int16_t>(
        std::clamp<int>(rate, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

struct ItemKeys {
    const char* allow;
    const char* deny;
    const char* appId;
};

// The spelling of these keys is part of the document format and must match it exactly, "CONTRY"
// included.
ItemKeys itemKeys(VELM_OS os) {
    if (os == OS_IOS) return {"IOS_ALLOW_CONTRY_CODE", "IOS_DENY_CONTRY_CODE", "iOS_APPID"};
    return {"AOS_ALLOW_CONTRY_CODE", "AOS_DENY_CONTRY_CODE", "AOS_PACKAGE"};
}

// An empty list gives no pieces, and so the answer is false.
bool anyPiece(const std::string& list, char separator, auto&& predicate) {
    std::vector<std::string> pieces;
    splitPieces(pieces, list, separator);
    return std::any_of(pieces.begin(), pieces.end(), predicate);
}

}  // namespace

// The order must match EtcIndex, because readCatalogue stores each text at its key's position. The
// views point at string literals and so never dangle.
std::array<std::string_view, kEtcCount> etcKeys(VELM_SCREEN screen) {
    return {screen == SCREEN_ROW ? "BG_IMG_URL_ROW" : "BG_IMG_URL_COL",
            "GOTIT_IMG_URL",
            "ICONBACK_IMG_URL",
            "MORE_IMG_URL",
            "START_IMG_URL",
            "X_IMG_URL"};
}

std::optional<Catalogue> readCatalogue(std::string_view text, VELM_OS os, VELM_SCREEN screen) {
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;  // one document, nothing after it
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return std::nullopt;
    } catch (const Json::Exception&) {
        return std::nullopt;  // nesting deeper than the reader allows
    }
    if (!root.isObject()) return std::nullopt;

    Catalogue catalogue;
    catalogue.denyAppIds = textOf(root, "DENY_APPID");
    catalogue.rate = rateOf(root);
    const auto keys = etcKeys(screen);
    for (std::size_t i = 0; i < kEtcCount; ++i) catalogue.etc[i] = textOf(root, keys[i]);
    const Json::Value* packages = member(root, "PACKAGE");
    if (packages != nullptr && packages->isArray()) {
        const ItemKeys names = itemKeys(os);
        for (Json::ArrayIndex i = 0; i < packages->size(); ++i) {
            const Json::Value& entry = (*packages)[i];
            if (!entry.isObject()) continue;
            // Items lacking an identifier or a picture are still added here; keepItem rejects them
            // later.
            catalogue.items.push_back({textOf(entry, names.allow), textOf(entry, names.deny),
                                       textOf(entry, names.appId), textOf(entry, "IMG_URL")});
        }
    }
    return catalogue;
}

// "KR||JP|" appends "KR", "" and "JP"; an empty text appends nothing. Whatever out already holds
// is kept.
void splitPieces(std::vector<std::string>& out, const std::string& text, char separator) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: this form of std::equal reads as many characters from b as
    // a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool isEmptyWord(std::string_view text) { return text.empty() || equalsIgnoreCase(text, kEmptyWord); }

bool isOpenList(std::string_view list) { return isEmptyWord(list) || equalsIgnoreCase(list, "all"); }

// "us" matches "USA", while an empty piece does not match "US". Two empty texts would match, but
// keepItem turns an empty country away before it gets here.
bool countryMatches(std::string_view piece, std::string_view country) {
    return equalsIgnoreCase(piece.substr(0, 2), country.substr(0, 2));
}

bool deniesApp(const std::string& denyAppIds, std::string_view ownAppId) {
    if (isEmptyWord(denyAppIds)) return false;
    return anyPiece(denyAppIds, '|', [&](const std::string& id) { return equalsIgnoreCase(id, ownAppId); });
}

bool keepItem(const CatalogueItem& item, std::string_view ownAppId, std::string_view country) {
    if (isEmptyWord(item.appId) || isEmptyWord(item.imgUrl)) return false;
    const bool allowOpen = isOpenList(item.allow);
    const bool denyOpen = isOpenList(item.deny);
    // A list that restricts something cannot be judged without a country, so the item is dropped
    // rather than shown.
    if (!(allowOpen && denyOpen) && country.empty()) return false;
    if (equalsIgnoreCase(item.appId, ownAppId)) return false;
    if (allowOpen && denyOpen) return true;
    const auto matches = [&](const std::string& piece) { return countryMatches(piece, country); };
    // A restricting allow list decides alone. With allow "KR|JP", deny "KR" and country "KR", the
    // item is kept because the deny list is not consulted.
    if (!allowOpen) return anyPiece(item.allow, '|', matches);
    return !anyPiece(item.deny, '|', matches);
}

}  // namespace promo
