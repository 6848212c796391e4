/*
 * Builds a registry with a single string handler, which keeps its own copy of the device country;
 * an empty country is answered as an empty string, not as no answer.
 */
#include "DesktopHost.h"

#include "data/HostMessage.h"

namespace desktop {

std::shared_ptr<engine::HostRegistry> makeDesktopHost(const std::string& deviceCountry) {
    auto host = std::make_shared<engine::HostRegistry>();
    const hostmsg::HostMethod& country = hostmsg::kGdprCountry;
    host->onString(
        country.classPath, country.name, country.signature,
        [deviceCountry](const std::vector<engine::HostArg>&) { return std::optional<std::string>(deviceCountry); });
    return host;
}

}  // namespace desktop
