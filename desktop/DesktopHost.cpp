#include "DesktopHost.h"

namespace desktop {

std::shared_ptr<engine::HostRegistry> makeDesktopHost(const std::string& deviceCountry) {
    auto host = std::make_shared<engine::HostRegistry>();
    host->onString(
        "com/velmora/util/GdprManager", "gdpr_getCountry", "()Ljava/lang/String;",
        [deviceCountry](const std::vector<engine::HostArg>&) { return std::optional<std::string>(deviceCountry); });
    return host;
}

}  // namespace desktop
