#pragma once
// What the host's two cross-promotion entry points do, over plain values (the
// exported JNI functions copy the host's strings and call these; a missing
// host string arrives as an empty text). Called on the main thread.
#include <string>

namespace promo {

// The host's own names for the platform and the picture type.
inline constexpr const char* kKindAndroid = "AOS_PACKAGE";
inline constexpr const char* kKindIos = "iOS_APPID";
inline constexpr const char* kImageWebp = "webp";
inline constexpr const char* kImagePng = "png";

// Configures the manager and starts loading. Ignored (false) unless the kind
// and picture type are known and the app identifier and address are given.
// Screen kind 0 is the row grid, any other the column grid; a no-auto flag of
// exactly 1 forbids the automatic show.
bool nativeMoreSet(const std::string& kind, const std::string& imageType, const std::string& country,
                   const std::string& appId, const std::string& address, int screenKind, int noAuto);
// An installed app's store identifier; an empty one is ignored.
void nativeInstallPackage(const std::string& appId);

}  // namespace promo
