/*
 * Puts a layer in front of the engine's host call service for running in a browser page, and opens
 * links in new tabs. Calls pass through the layer to the service behind it; a versus request made
 * without a lobby also shows a message in the page on its way.
 */
#include "WebHost.h"

#include <emscripten.h>

#include <memory>
#include <variant>

#include "data/HostMessage.h"
#include "engine/HostCalls.h"

namespace web {
namespace {


void sayInPage(const char* text) {
    EM_ASM({ Module.webPage.say(UTF8ToString($0)); }, text);
}

// Without a lobby, versus requests are told in the page before the host
// behind answers them.
class PageHost : public engine::HostCallService {
public:
    PageHost(std::shared_ptr<engine::HostCallService> behind, bool lobby) : behind_(std::move(behind)), lobby_(lobby) {}
    void callStaticVoid(const engine::HostCall& call) override {
        if (!lobby_ && isVersusRequest(call)) {
            sayInPage("Versus needs a room: a page has no game service to find another player.");
        }
        // Runs after the message too: the notice adds to the call and does not replace it.
        behind_->callStaticVoid(call);
    }
    std::optional<std::string> callStaticString(const engine::HostCall& call) override {
        return behind_->callStaticString(call);
    }

private:
    static bool isVersusRequest(const engine::HostCall& call) {
        const hostmsg::HostMethod& message = hostmsg::kJniMessage;
        if (call.classPath != message.classPath || call.method != message.name || call.signature != message.signature) {
            return false;
        }
        // No arguments, or a first one that is not an int, gives null and so counts as no versus
        // request.
        const int* code = call.args.empty() ? nullptr : std::get_if<int>(&call.args[0]);
        return code != nullptr && *code == hostmsg::kMsgVersus;
    }
    std::shared_ptr<engine::HostCallService> behind_;
    bool lobby_;
};

}  // namespace

desktop::LinkOpener newTabOpener() {
    return [](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    };
}

void installPageHost(bool lobby) {
    // The current service is fetched before it is replaced, so the one to be wrapped must already
    // be installed.
    engine::setHostCallService(std::make_shared<PageHost>(engine::currentHostCallService(), lobby));
}

}  // namespace web
