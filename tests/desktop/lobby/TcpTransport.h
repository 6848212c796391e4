#pragma once
// The lobby's text-protocol broker (lobby/TextBroker.h) over a plain TCP
// socket to a nats-server on 127.0.0.1: the same protocol the page speaks
// inside WebSocket messages, so the client's logic is tested natively here
// and over the browser's WebSocket by the page's tests.
#include <string>

#include "lobby/TextBroker.h"

namespace lobby_test {

class TcpTransport : public lobby::Transport {
public:
    explicit TcpTransport(int port) : port_(port) {}
    ~TcpTransport() override { close(); }
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    void open() override;
    void close() override;
    State state() const override { return fd_ < 0 ? State::Closed : State::Open; }
    bool send(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> receive() override;
    void wait(int ms) override;
    double now() const override;

private:
    int port_;
    int fd_ = -1;
};

}  // namespace lobby_test
