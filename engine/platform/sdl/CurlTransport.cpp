// HTTP through libcurl, opened with dlopen at the first transfer: a run that
// never downloads maps none of libcurl and its TLS, LDAP, SSH and IDN
// libraries, and pays nothing for them at start.
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <mutex>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/LateLibrary.h"

namespace engine::platform {
namespace {

// The few libcurl functions used, looked up in the library once it is open.
struct CurlApi {
    CURLcode (*globalInit)(long) = nullptr;
    void (*globalCleanup)() = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
};

struct Sink {
    std::vector<std::uint8_t>* body;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        sink->tooLarge = true;
        return 0;  // makes curl stop the transfer with a write error
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero aborts the transfer, so shutdown does not wait for a slow server.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

class CurlTransport : public HttpTransport {
public:
    CurlTransport() = default;
    ~CurlTransport() override {
        if (ready_) api_.globalCleanup();
    }
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpResult perform(const HttpRequest& request, const std::atomic<bool>& stop) override {
        std::call_once(loaded_, [this] { load(); });
        HttpResult result;
        if (!ready_) {
            result.error = loadError_;
            return result;
        }
        const std::unique_ptr<CURL, void (*)(CURL*)> handle(api_.easyInit(), api_.easyCleanup);
        if (!handle) {
            result.error = "cannot create a transfer";
            return result;
        }
        CURL* curl = handle.get();
        char errorText[CURL_ERROR_SIZE] = {};
        Sink sink{&result.body, request.maxBodyBytes};
        const auto set = api_.easySetopt;
        set(curl, CURLOPT_URL, request.url.c_str());
        set(curl, CURLOPT_ERRORBUFFER, errorText);
        // Only web addresses: a catalogue must not make us read file:// or other schemes,
        // neither directly nor through a redirect.
        set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        set(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(curl, CURLOPT_FOLLOWLOCATION, 1L);
        set(curl, CURLOPT_MAXREDIRS, request.maxRedirects);
        set(curl, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds);
        set(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
        set(curl, CURLOPT_NOSIGNAL, 1L);
        set(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        set(curl, CURLOPT_WRITEFUNCTION, &writeBody);
        set(curl, CURLOPT_WRITEDATA, &sink);
        set(curl, CURLOPT_NOPROGRESS, 0L);
        set(curl, CURLOPT_XFERINFOFUNCTION, &progress);
        set(curl, CURLOPT_XFERINFODATA, &stop);
        set(curl, CURLOPT_USERAGENT, "engine-http/1");

        const CURLcode code = api_.easyPerform(curl);
        long status = 0;
        api_.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result.status = status;
        if (code != CURLE_OK) {
            result.tooLarge = sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
            result.error = errorText[0] != '\0' ? errorText : api_.easyStrerror(code);
            result.body.clear();
            return result;
        }
        result.transferred = true;
        return result;
    }

private:
    void load() {
        // Kept open for the rest of the process: transfers may start at any time.
        std::string why;
        void* library = openLibrary("libcurl.so.4", why);
        if (library == nullptr) {
            loadError_ = "cannot load libcurl: " + why;
            return;
        }
        const bool found = lookUp(library, "curl_global_init", api_.globalInit) &&
                           lookUp(library, "curl_global_cleanup", api_.globalCleanup) &&
                           lookUp(library, "curl_easy_init", api_.easyInit) &&
                           lookUp(library, "curl_easy_setopt", api_.easySetopt) &&
                           lookUp(library, "curl_easy_perform", api_.easyPerform) &&
                           lookUp(library, "curl_easy_getinfo", api_.easyGetinfo) &&
                           lookUp(library, "curl_easy_cleanup", api_.easyCleanup) &&
                           lookUp(library, "curl_easy_strerror", api_.easyStrerror);
        if (!found) {
            loadError_ = "libcurl lacks the functions needed";
            return;
        }
        if (api_.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            loadError_ = "cannot start libcurl";
            return;
        }
        ready_ = true;
    }

    std::once_flag loaded_;
    CurlApi api_;
    bool ready_ = false;
    std::string loadError_;
};

}  // namespace

HttpTransport& httpTransport() {
    static CurlTransport transport;
    return transport;
}

}  // namespace engine::platform
