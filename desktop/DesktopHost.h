#pragma once
// The desktop host: plays the phone app's Java side. It answers the host
// calls the library makes (the device country for the consent check) and
// accepts the others, which the host log records.
#include <memory>
#include <string>

#include "engine/HostCalls.h"

namespace desktop {

// A registry answering "gdpr_getCountry" with the device country (empty when
// none was given) and taking every other call without effect.
std::shared_ptr<engine::HostRegistry> makeDesktopHost(const std::string& deviceCountry);

}  // namespace desktop
