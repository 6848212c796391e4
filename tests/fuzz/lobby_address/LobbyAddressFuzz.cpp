// A lobby address from the command line (--lobby): an accepted one makes a
// URL that reads back as itself.
#include <cstdlib>

#include "FuzzInput.h"
#include "lobby/LobbyAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto address = lobby::parseAddress(fuzz::textOf(data, size), error);
    if (!address) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (address->port == 0 || address->host.empty()) std::abort();
    const auto again = lobby::parseAddress(address->url(), error);
    if (!again || again->url() != address->url()) std::abort();
    return 0;
}
