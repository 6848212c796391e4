#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

struct HttpClient::Impl {
    struct Request {
        std::string url;
        Callback callback;
        std::string tag;
        int timeoutSeconds = 10;
        std::size_t maxBodyBytes = kMaxBodyBytes;
    };
    struct Finished {
        HttpResponse response;
        Callback callback;
    };

    mutable std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable becameIdle;
    std::deque<Request> queue;
    std::deque<Finished> finished;
    std::size_t running = 0;
    std::size_t undelivered = 0;
    std::atomic<bool> stopping{false};
    std::vector<std::thread> workers;
    int timeoutSeconds = 10;

    void startWorkersLocked() {
        if (!workers.empty()) return;
        for (std::size_t i = 0; i < kWorkerThreads; ++i) workers.emplace_back([this] { workerLoop(); });
    }

    void workerLoop() {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex);
                workAvailable.wait(lock, [this] { return stopping.load() || !queue.empty(); });
                if (stopping.load()) return;
                request = std::move(queue.front());
                queue.pop_front();
                ++running;
            }
            HttpResponse response = perform(request);
            std::lock_guard lock(mutex);
            --running;
            finished.push_back({std::move(response), std::move(request.callback)});
            if (queue.empty() && running == 0) becameIdle.notify_all();
        }
    }

    struct Sink {
        std::vector<std::uint8_t>* body;
        std::size_t limit;
        bool tooLarge = false;
    };

    static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* sink = static_cast<Sink*>(user);
        const std::size_t bytes = size * count;
        if (sink->body->size() + bytes > sink->limit) {
            sink->tooLarge = true;
            return 0;  // makes curl stop the transfer with a write error
        }
        sink->body->insert(sink->body->end(), data, data + bytes);
        return bytes;
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // Non-zero aborts the transfer, so shutdown does not wait for a slow server.
        return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
    }

    HttpResponse perform(const Request& request) const {
        HttpResponse response;
        response.tag = request.tag;
        const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
        if (!handle) {
            response.error = "cannot create a transfer";
            return response;
        }
        CURL* curl = handle.get();
        char errorText[CURL_ERROR_SIZE] = {};
        const std::size_t limit = std::min(request.maxBodyBytes, kMaxBodyBytes);
        Sink sink{&response.body, limit};
        const long timeout = std::max(1, request.timeoutSeconds);

        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        // Only web addresses: a catalogue must not make us read file:// or other schemes,
        // neither directly nor through a redirect.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::writeBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "engine-http/1");

        const CURLcode result = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        if (result != CURLE_OK) {
            if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                response.error = "response body larger than " + std::to_string(limit) + " bytes";
            } else {
                response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
            }
            // A cut-off body is never handed on as if it were the document.
            response.body.clear();
            return response;
        }
        response.succeeded = status >= 200 && status < 300;
        return response;
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping.store(true);
    }
    impl_->workAvailable.notify_all();
    impl_->becameIdle.notify_all();
    for (auto& worker : impl_->workers) worker.join();
    impl_.reset();
    curl_global_cleanup();
}

void HttpClient::setTimeoutSeconds(int seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->timeoutSeconds = std::max(1, seconds);
}

void HttpClient::get(const std::string& url, Callback callback, const std::string& tag) {
    get(url, kMaxBodyBytes, std::move(callback), tag);
}

void HttpClient::get(const std::string& url, std::size_t maxBodyBytes, Callback callback, const std::string& tag) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping.load()) return;
        impl_->startWorkersLocked();
        impl_->queue.push_back({url, std::move(callback), tag, impl_->timeoutSeconds, maxBodyBytes});
        ++impl_->undelivered;
    }
    impl_->workAvailable.notify_one();
}

void HttpClient::dispatchFinished() {
    // Called every frame: most frames have nothing, and an empty deque still allocates.
    std::unique_lock lock(impl_->mutex);
    if (impl_->finished.empty()) return;
    std::deque<Impl::Finished> ready;
    ready.swap(impl_->finished);
    lock.unlock();
    // Requests started by these callbacks are delivered at a later call.
    for (auto& item : ready) {
        {
            std::lock_guard lock(impl_->mutex);
            --impl_->undelivered;
        }
        if (item.callback) item.callback(item.response);
    }
}

std::size_t HttpClient::pendingCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->undelivered;
}

void HttpClient::waitIdle() {
    std::unique_lock lock(impl_->mutex);
    impl_->becameIdle.wait(lock,
                           [this] { return impl_->stopping.load() || (impl_->queue.empty() && impl_->running == 0); });
}

}  // namespace engine
