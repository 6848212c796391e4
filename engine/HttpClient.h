#pragma once
// Asynchronous HTTP GET through libcurl on a worker thread. The response is
// delivered on the main thread in a later frame (the director drains the
// finished requests once per frame through HttpClient::dispatchFinished()).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
    bool succeeded = false;           // transfer completed and status is 2xx
    long status = 0;                  // HTTP status, 0 when no answer
    std::vector<std::uint8_t> body;
    std::string error;                // curl's message when the transfer failed
    std::string tag;                  // the request's tag, handed back
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    static HttpClient& getInstance();

    void setTimeoutSeconds(int seconds);   // connect and transfer, default 10
    // Starts a GET; the callback runs on the main thread in a later frame.
    void get(const std::string& url, Callback callback, const std::string& tag = "");

    // Runs the callbacks of finished requests; called once per frame on the main thread.
    void dispatchFinished();
    // Requests started and not yet delivered.
    std::size_t pendingCount() const;
    // Blocks until every started request has finished (not delivered); for shutdown and tests.
    void waitIdle();

    ~HttpClient();

private:
    HttpClient();
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
