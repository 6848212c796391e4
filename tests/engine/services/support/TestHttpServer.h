#pragma once
// A small HTTP/1.1 server for tests: listens on 127.0.0.1 on an ephemeral port,
// serves each connection on a thread of its own (one request, then close) and
// answers through a handler the test provides.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Without Content-Length the body ends when the connection closes.
    bool sendContentLength = true;
};

class TestHttpServer {
public:
    using Handler = std::function<HttpReply(const std::string& path)>;

    explicit TestHttpServer(Handler handler);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    int requestsServed() const { return served_.load(); }
    int requestsReceived() const { return received_.load(); }

    // For handlers: waits until `count` handlers are inside this call together
    // (true), or the server stops (false). There is no time limit: a client
    // that never sends them together ends them with its own time-out.
    bool meet(int count);
    // For handlers: sleeps up to `limit`, returning early when the server stops.
    void holdUnlessStopped(std::chrono::milliseconds limit);

    // A port on 127.0.0.1 that nothing listens on (bound, then released).
    static int unusedPort();

private:
    void acceptLoop();
    void serve(int client);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> served_{0};
    std::atomic<int> received_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> connections_;
    int meeting_ = 0;
    int meetingRound_ = 0;
};

}  // namespace testsupport
