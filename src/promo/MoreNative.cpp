/*
 * Turns the host's plain values into the manager's enum settings and passes them to the single
 * MoreManager. The kind, picture type, identifier and address are checked first, so a refused call
 * leaves the current configuration as it was.
 */
#include "promo/MoreNative.h"

#include "promo/MoreManager.h"

namespace promo {

bool nativeMoreSet(const std::string& kind, const std::string& imageType, const std::string& country,
                   const std::string& appId, const std::string& address, int screenKind, int noAuto) {
    VELM_OS os;
    if (kind == kKindAndroid) {
        os = OS_AOS;
    } else if (kind == kKindIos) {
        os = OS_IOS;
    } else {
        return false;
    }
    VELM_IMGTYPE type;
    if (imageType == kImageWebp) {
        type = IMGTYPE_WEBP;
    } else if (imageType == kImagePng) {
        type = IMGTYPE_PNG;
    } else {
        return false;
    }
    // The country may be empty; it is passed on unchecked.
    if (appId.empty() || address.empty()) return false;
    MoreManager::getInstance()->connect_cdn(os, type, screenKind == 0 ? SCREEN_ROW : SCREEN_COL, appId.c_str(),
                                            country.c_str(), address.c_str(), noAuto == 1);
    // True means the request was handed over, not that the catalogue has arrived.
    return true;
}

void nativeInstallPackage(const std::string& appId) {
    if (appId.empty()) return;
    MoreManager::getInstance()->addInstalledPackage(appId);
}

}  // namespace promo
