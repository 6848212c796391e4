/*
 * Runs HTTP GETs away from the caller and hands the results back through callbacks on whichever
 * thread calls dispatchFinished(). get() counts the request and either queues it for a small pool
 * of worker threads or, when the transport starts transfers itself, passes it to startTransfer().
 * Both routes end in the finished deque, which dispatchFinished() empties. One mutex guards the
 * queues, the counters and the timeout, and it is released during transfers and callbacks, so a
 * callback may call get() again.
 */
#include "engine/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/platform/Platform.h"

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
    // Counted from get() until dispatchFinished() is about to run the callback, so it covers
    // queued, running and finished requests alike.
    std::size_t undelivered = 0;
    std::atomic<bool> stopping{false};
    std::vector<std::thread> workers;
    int timeoutSeconds = 10;

    // The caller holds the mutex, which keeps two first calls from each filling the pool; the new
    // threads block on it in workerLoop() until get() lets go.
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
                // Stopping is tested before the queue is touched, so requests still queued at
                // shutdown are dropped without a transfer.
                if (stopping.load()) return;
                request = std::move(queue.front());
                queue.pop_front();
                // Raised under the same lock as the pop, otherwise waitIdle() could see an empty
                // queue and nothing running while this request is in hand.
                ++running;
            }
            HttpResponse response = perform(request);
            std::lock_guard lock(mutex);
            --running;
            finished.push_back({std::move(response), std::move(request.callback)});
            if (queue.empty() && running == 0) becameIdle.notify_all();
        }
    }

    static platform::HttpRequest transferFor(const Request& request) {
        // Limits are clamped here for both routes: a timeout of 0 becomes 1, and a body limit of
        // 20 MB becomes the 16 MB of kMaxBodyBytes.
        return {request.url, std::max(1, request.timeoutSeconds), std::min(request.maxBodyBytes, kMaxBodyBytes),
                kMaxRedirects};
    }

    static HttpResponse responseFrom(platform::HttpResult result, const Request& request) {
        HttpResponse response;
        response.tag = request.tag;
        response.status = result.status;
        if (!result.transferred) {
            // A cut-off body is never handed on as if it were the document.
            response.error = result.tooLarge ? "response body larger than " +
                                                   std::to_string(transferFor(request).maxBodyBytes) + " bytes"
                                             : result.error;
            return response;
        }
        response.body = std::move(result.body);
        // 204 counts as success, 404 does not; the body is kept for either, so an error page can
        // still be read.
        response.succeeded = response.status >= 200 && response.status < 300;
        return response;
    }

    HttpResponse perform(const Request& request) const {
        return responseFrom(platform::httpTransport().perform(transferFor(request), stopping), request);
    }

    // A transport that starts transfers itself: no workers, the transfer runs
    // while the main thread goes on, and its end joins the finished ones.
    // (The client is a process-wide singleton, so it outlives every transfer.)
    void startTransfer(Request request) {
        const platform::HttpRequest wanted = transferFor(request);
        {
            std::lock_guard lock(mutex);
            // Counted, and the mutex released, before start(), because the completion takes the
            // same mutex and lowers the count.
            ++running;
        }
        platform::httpTransport().start(wanted, [this, request = std::move(request)](platform::HttpResult result) {
            std::lock_guard lock(mutex);
            --running;
            // The lambda is not mutable, so the captured request is const and the callback is
            // copied. becameIdle needs no signal, as waitIdle() does not wait with this kind of
            // transport.
            finished.push_back({responseFrom(std::move(result), request), request.callback});
        });
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient instance;
    return instance;
}

// The transport is made first (it loads nothing yet), so it outlives the
// workers this client joins at exit.
HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { (void)platform::httpTransport(); }

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex so that a worker which has just found nothing to do cannot miss the
        // notification and sleep through the join below.
        impl_->stopping.store(true);
    }
    impl_->workAvailable.notify_all();
    impl_->becameIdle.notify_all();
    for (auto& worker : impl_->workers) worker.join();
    impl_.reset();
}

void HttpClient::setTimeoutSeconds(int seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->timeoutSeconds = std::max(1, seconds);
}

void HttpClient::get(const std::string& url, Callback callback, const std::string& tag) {
    get(url, kMaxBodyBytes, std::move(callback), tag);
}

void HttpClient::get(const std::string& url, std::size_t maxBodyBytes, Callback callback, const std::string& tag) {
    Impl::Request request{url, std::move(callback), tag, 10, maxBodyBytes};
    {
        std::lock_guard lock(impl_->mutex);
        // Once shutdown has begun the request is dropped and its callback never runs.
        if (impl_->stopping.load()) return;
        request.timeoutSeconds = impl_->timeoutSeconds;
        ++impl_->undelivered;
        if (!platform::httpTransport().startsTransfers()) {
            impl_->startWorkersLocked();
            impl_->queue.push_back(std::move(request));
        }
    }
    if (platform::httpTransport().startsTransfers()) {
        impl_->startTransfer(std::move(request));
    } else {
        impl_->workAvailable.notify_one();
    }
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
            // Lowered before the callback runs, so pendingCount() read inside it no longer
            // includes this request.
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
    // Transfers that end on this thread cannot be waited for here.
    if (platform::httpTransport().startsTransfers()) return;
    std::unique_lock lock(impl_->mutex);
    impl_->becameIdle.wait(lock,
                           [this] { return impl_->stopping.load() || (impl_->queue.empty() && impl_->running == 0); });
}

}  // namespace engine
