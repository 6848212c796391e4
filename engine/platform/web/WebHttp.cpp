// HTTP in the page, through the browser's fetch. The page has one thread, so
// a transfer never blocks: the page starts it (WebPlatform.js, `http`), and
// when it ends, with its whole body read, the page hands the result back here
// on the main thread, outside any frame; the HTTP client delivers it to its
// callback at the next frame, as the desktop's workers' results are.
#include <emscripten.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/platform/Platform.h"

// Starts transfer `id`; the page calls web_http_done(id) when it has ended.
EM_JS(void, web_http_start, (int id, const char* url, double timeoutMs, double maxBytes), {
    Module.webPlatform.http.start(id, UTF8ToString(url), timeoutMs, maxBytes);
});

// What transfer `id` gave: fields[] = transferred, status, too large, body
// size, error length (UTF-8 bytes, without the terminator).
EM_JS(void, web_http_result, (int id, int* fields), {
    const r = Module.webPlatform.http.result(id);
    HEAP32[fields >> 2] = r.transferred ? 1 : 0;
    HEAP32[(fields >> 2) + 1] = r.status;
    HEAP32[(fields >> 2) + 2] = r.tooLarge ? 1 : 0;
    HEAP32[(fields >> 2) + 3] = r.body ? r.body.length : 0;
    HEAP32[(fields >> 2) + 4] = lengthBytesUTF8(r.error);
});

// Copies the body and the error text out and forgets the transfer.
EM_JS(void, web_http_take, (int id, std::uint8_t* body, char* error, int errorSize), {
    const r = Module.webPlatform.http.result(id);
    if (r.body && r.body.length) HEAPU8.set(r.body, body);
    stringToUTF8(r.error, error, errorSize);
    Module.webPlatform.http.forget(id);
});

namespace engine::platform {
namespace {

class FetchTransport : public HttpTransport {
public:
    bool startsTransfers() const override { return true; }

    HttpResult perform(const HttpRequest& /*request*/, const std::atomic<bool>& /*stop*/) override {
        HttpResult result;
        result.error = "the page cannot wait for a transfer";
        return result;
    }

    void start(const HttpRequest& request, Done done) override {
        const int id = nextId_++;
        running_.emplace(id, std::move(done));
        web_http_start(id, request.url.c_str(), static_cast<double>(request.timeoutSeconds) * 1000.0,
                       static_cast<double>(request.maxBodyBytes));
    }

    void finish(int id) {
        const auto found = running_.find(id);
        if (found == running_.end()) return;
        Done done = std::move(found->second);
        running_.erase(found);
        int fields[5] = {};
        web_http_result(id, fields);
        HttpResult result;
        result.transferred = fields[0] != 0;
        result.status = fields[1];
        result.tooLarge = fields[2] != 0;
        result.body.resize(static_cast<std::size_t>(fields[3]));
        std::string error(static_cast<std::size_t>(fields[4]) + 1, '\0');
        web_http_take(id, result.body.data(), error.data(), static_cast<int>(error.size()));
        error.resize(static_cast<std::size_t>(fields[4]));
        result.error = std::move(error);
        if (done) done(std::move(result));
    }

private:
    int nextId_ = 1;
    std::map<int, Done> running_;
};

FetchTransport& fetchTransport() {
    static FetchTransport transport;
    return transport;
}

}  // namespace

HttpTransport& httpTransport() { return fetchTransport(); }

}  // namespace engine::platform

// The page's word that a transfer has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void web_http_done(int id) { engine::platform::fetchTransport().finish(id); }
