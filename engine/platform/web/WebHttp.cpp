// HTTP in the page. The page has one thread and a transfer must not block it,
// so the blocking transport of the interface answers every request as failed;
// downloads in the page go through fetch (see HttpClient's page mode).
#include "engine/platform/Platform.h"

namespace engine::platform {
namespace {

class NoBlockingTransport : public HttpTransport {
public:
    HttpResult perform(const HttpRequest& /*request*/, const std::atomic<bool>& /*stop*/) override {
        HttpResult result;
        result.error = "the page cannot wait for a transfer";
        return result;
    }
};

}  // namespace

HttpTransport& httpTransport() {
    static NoBlockingTransport transport;
    return transport;
}

}  // namespace engine::platform
