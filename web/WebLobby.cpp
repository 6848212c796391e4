// The page's way to the versus lobby: the broker's WebSocket listener
// (ws:// or wss://), spoken to in the NATS text protocol (lobby/TextBroker.h).
// The socket itself is the browser's (Page.js, webPage.lobbySocket); a bucket
// request waits for its answer with the page's frames paused (the build's
// ASYNCIFY), as the desktop's client blocks on it.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lobby/Broker.h"
#include "lobby/TextBroker.h"

namespace {

// clang-format off
EM_JS(int, lobby_socket_open, (const char* url), { return Module.webPage.lobbySocket.open(UTF8ToString(url)); });
EM_JS(int, lobby_socket_state, (int id), { return Module.webPage.lobbySocket.state(id); });
EM_JS(int, lobby_socket_send, (int id, const std::uint8_t* data, int size), {
    return Module.webPage.lobbySocket.send(id, HEAPU8.subarray(data, data + size));
});
EM_JS(int, lobby_socket_receive, (int id, std::uint8_t* out, int capacity), {
    return Module.webPage.lobbySocket.receive(id, HEAPU8.subarray(out, out + capacity));
});
EM_JS(void, lobby_socket_close, (int id), { Module.webPage.lobbySocket.close(id); });
EM_ASYNC_JS(void, lobby_socket_wait, (int id, int ms), { await Module.webPage.lobbySocket.wait(id, ms); });
// clang-format on

class WebSocketTransport : public lobby::Transport {
public:
    explicit WebSocketTransport(std::string url) : url_(std::move(url)) {}
    ~WebSocketTransport() override { close(); }
    WebSocketTransport(const WebSocketTransport&) = delete;
    WebSocketTransport& operator=(const WebSocketTransport&) = delete;

    void open() override {
        close();
        id_ = lobby_socket_open(url_.c_str());
    }
    void close() override {
        if (id_ != 0) lobby_socket_close(id_);
        id_ = 0;
    }
    State state() const override {
        switch (id_ == 0 ? 2 : lobby_socket_state(id_)) {
        case 0: return State::Connecting;
        case 1: return State::Open;
        default: return State::Closed;
        }
    }
    bool send(const std::vector<std::uint8_t>& bytes) override {
        return id_ != 0 && lobby_socket_send(id_, bytes.data(), static_cast<int>(bytes.size())) != 0;
    }
    std::vector<std::uint8_t> receive() override {
        std::vector<std::uint8_t> out;
        if (id_ == 0) return out;
        std::uint8_t chunk[16 * 1024];
        for (;;) {
            const int got = lobby_socket_receive(id_, chunk, static_cast<int>(sizeof chunk));
            if (got <= 0) break;
            out.insert(out.end(), chunk, chunk + got);
        }
        return out;
    }
    void wait(int ms) override { lobby_socket_wait(id_, ms); }
    double now() const override { return emscripten_get_now() / 1000.0; }

private:
    std::string url_;
    int id_ = 0;
};

}  // namespace

namespace lobby {

std::unique_ptr<Broker> connectBroker(const Address& address, std::string& error) {
    if (address.scheme != "ws" && address.scheme != "wss") {
        error = "the page reaches a lobby at ws:// or wss:// only (nats:// is for the desktop runner)";
        return nullptr;
    }
    // The credentials go in the broker's CONNECT, not in the socket's URL.
    Address socket = address;
    socket.user.clear();
    socket.password.clear();
    natswire::ConnectOptions options;
    options.name = "sudoku-web";
    options.user = address.user;
    options.password = address.password;
    return std::make_unique<TextBroker>(std::make_unique<WebSocketTransport>(socket.url()), options);
}

}  // namespace lobby
