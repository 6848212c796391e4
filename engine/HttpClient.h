#pragma once
// Asynchronous HTTP GET through the platform's transport: on worker threads,
// or (a web page's one thread) by transfers the transport starts and ends on
// the main thread. Either way the response is delivered on the main thread in
// a later frame (the director drains the finished requests once per frame
// through HttpClient::dispatchFinished()).
// Only http and https are fetched (redirects too, at most kMaxRedirects of them);
// a body larger than the request's limit (at most kMaxBodyBytes) is refused as a
// failed transfer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
    bool succeeded = false;  // transfer completed and status is 2xx
    long status = 0;         // HTTP status, 0 when no answer
    std::vector<std::uint8_t> body;
    std::string error;  // the transport's message when the transfer failed
    std::string tag;    // the request's tag, handed back
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    static HttpClient& getInstance();

    static constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;
    static constexpr long kMaxRedirects = 5;
    static constexpr std::size_t kWorkerThreads = 4;

    // Connect and whole transfer, default 10, at least 1; applies to later requests.
    void setTimeoutSeconds(int seconds);
    // Starts a GET; the callback runs on the main thread in a later frame. A failed
    // transfer (no answer, timeout, refused scheme, body too large) is delivered
    // with succeeded false, an error text and an empty body.
    void get(const std::string& url, Callback callback, const std::string& tag = "");
    // The same with a smaller body limit for this request (capped at kMaxBodyBytes).
    void get(const std::string& url, std::size_t maxBodyBytes, Callback callback, const std::string& tag = "");

    // Runs the callbacks of finished requests; called once per frame on the main thread.
    void dispatchFinished();
    // Requests started and not yet delivered.
    std::size_t pendingCount() const;
    // Blocks until every started request has finished (not delivered); for shutdown and tests.
    // Returns at once where transfers end on the main thread (nothing can end while it waits).
    void waitIdle();

    ~HttpClient();

private:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
