/*
 * An acceptor thread polls the listening socket and starts a thread running serve() for each
 * client; that thread reads the request head, calls the handler and writes its reply. Handlers may
 * block in meet() or holdUnlessStopped(), both of which wait on changed_ and wake when stopping_
 * is set. mutex_ guards connections_ and the meeting counters. Shutdown depends on order: raise
 * the flag, wake the handlers, join the acceptor, then join the connections.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testsupport {
namespace {

int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free one; getsockname below reads back which.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

bool sendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could
        // kill the test process.
        const ssize_t sent = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;  // the client went away (for instance after refusing the body)
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) {
    // The socket must exist before the thread starts, as acceptLoop() reads listener_ straight
    // away.
    listener_ = listenOnLoopback(port_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    {
        // Setting the flag under the mutex keeps a handler from checking it, missing the
        // notification and then sleeping on.
        std::lock_guard lock(mutex_);
        stopping_.store(true);
    }
    changed_.notify_all();
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        // With the acceptor joined the list can no longer grow. It is swapped out so the joins run
        // without the mutex, which handlers need in order to wake and leave.
        connections.swap(connections_);
    }
    for (auto& connection : connections) connection.join();
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::unusedPort() {
    int port = 0;
    const int fd = listenOnLoopback(port);
    ::close(fd);
    return port;
}

bool TestHttpServer::meet(int count) {
    std::unique_lock lock(mutex_);
    // With meet(2), the first caller raises meeting_ to 1 and waits; the second makes it 2, resets
    // it to 0, advances the round and wakes the first.
    if (++meeting_ >= count) {
        meeting_ = 0;
        ++meetingRound_;
        changed_.notify_all();
        return true;
    }
    // Waiters watch the round, not meeting_, which is already back at 0 when they wake and may be
    // counting the next group.
    const int round = meetingRound_;
    changed_.wait(lock, [&] { return stopping_.load() || meetingRound_ != round; });
    const bool met = meetingRound_ != round;
    // A waiter released by the stop takes itself out of the count again.
    if (!met) --meeting_;
    return met;
}

void TestHttpServer::holdUnlessStopped(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return stopping_.load(); });
}

void TestHttpServer::acceptLoop() {
    while (!stopping_.load()) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms time-out bounds how long the loop takes to notice stopping_ when no client
        // connects.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, client] { serve(client); });
    }
}

void TestHttpServer::serve(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 64 * 1024) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    // "GET /path HTTP/1.1"
    const std::size_t start = request.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the handler gets the two characters
    // "/a".
    const std::size_t end = start == std::string::npos ? std::string::npos : request.find(' ', start + 1);
    if (end != std::string::npos) {
        // Counted before the handler runs, so a request still held there already shows in
        // requestsReceived().
        ++received_;
        const HttpReply reply = handler_(request.substr(start + 1, end - start - 1));
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        if (reply.sendContentLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        // Counted before the bytes go out: the client may have the whole reply,
        // and the test may look at the count, before this thread runs on.
        ++served_;
        if (sendAll(client, head)) sendAll(client, reply.body);
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

}  // namespace testsupport
