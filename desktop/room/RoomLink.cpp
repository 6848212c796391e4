/*
 * Runs one TCP connection for a room as a small state machine stepped by poll(). With no peer_ it
 * accepts or starts a connect, with connecting_ set it waits for the result, and once connected it
 * reads, checks deadlines and writes. Received bytes go through reader_ to the host as frames, and
 * the host's outgoing frames gather in pendingOutput_ until the socket takes them. Failures on an
 * established connection seen by poll() end in drop(), which resets the link and tells the host,
 * after which a later poll can accept or connect again.
 */
#include "RoomLink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <algorithm>
#include <cstring>

namespace room {
namespace {

bool setNonBlocking(int fd) {
    // The current flags are read first so that setting O_NONBLOCK keeps the others.
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Takes the descriptor by reference and leaves -1 in it, so a second call does nothing and the fd
// < 0 tests elsewhere see it as closed.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Stores the first address found as the raw bytes of its sockaddr. The string's size then serves
// as the address length for bind and connect, whether it is IPv4 or IPv6. The name lookup can
// block, which is why it happens in listen() and join() and not in poll().
bool resolve(const Endpoint& at, bool passive, std::string& address, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
    const std::string service = std::to_string(at.port);
    addrinfo* found = nullptr;
    const std::string host = at.host.empty() ? "127.0.0.1" : at.host;
    if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0 || found == nullptr) {
        error = "cannot resolve '" + host + "': " + gai_strerror(rc);
        return false;
    }
    address.assign(reinterpret_cast<const char*>(found->ai_addr), found->ai_addrlen);
    freeaddrinfo(found);
    return true;
}

const sockaddr* asSockaddr(const std::string& address) { return reinterpret_cast<const sockaddr*>(address.data()); }

}  // namespace

Endpoint parseEndpoint(const std::string& text, bool portMayBeZero, std::string& error) {
    error.clear();
    Endpoint endpoint;
    std::string portText = text;
    // Splitting at the last colon keeps an IPv6 address whole: "[::1]:5000" gives host "::1" and
    // port 5000. Text without a colon is all port, and the host falls back to 127.0.0.1.
    if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        endpoint.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (endpoint.host.size() >= 2 && endpoint.host.front() == '[' && endpoint.host.back() == ']') {
            endpoint.host = endpoint.host.substr(1, endpoint.host.size() - 2);
        }
        if (endpoint.host.empty()) error = "no address before the port in '" + text + "'";
    }
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // Comparing end with the end of the text refuses trailing characters, such as "80x", which
    // from_chars alone would accept as 80.
    if (ec != std::errc{} || end != portText.data() + portText.size() || portText.empty() || port > 65535 ||
        (port == 0 && !portMayBeZero)) {
        error = "bad port in '" + text + "'";
    }
    // Runs after a bad port as well, so the returned endpoint means something only when error is
    // empty.
    endpoint.port = static_cast<std::uint16_t>(port);
    if (endpoint.host.empty()) endpoint.host = "127.0.0.1";
    return endpoint;
}

RoomLink::RoomLink(int listener, std::uint16_t port, LinkLimits limits)
    : listener_(listener), port_(port), limits_(limits) {}

RoomLink::~RoomLink() {
    closeFd(peer_);
    closeFd(listener_);
}

std::unique_ptr<RoomLink> RoomLink::listen(const Endpoint& at, std::string& error, LinkLimits limits) {
    std::string address;
    if (!resolve(at, true, address, error)) return nullptr;
    int fd = ::socket(asSockaddr(address)->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("cannot open a socket: ") + std::strerror(errno);
        return nullptr;
    }
    const int yes = 1;
    // Lets the owner bind the same port again soon after a restart, while old connections on it
    // are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, asSockaddr(address), static_cast<socklen_t>(address.size())) != 0 || ::listen(fd, 4) != 0 ||
        !setNonBlocking(fd)) {
        // The message is built before closeFd, since closing may change errno.
        error = "cannot listen on " + at.host + ":" + std::to_string(at.port) + ": " + std::strerror(errno);
        closeFd(fd);
        return nullptr;
    }
    // Asks the system which port was bound, because with port 0 the number is known only after
    // bind.
    sockaddr_storage bound{};
    socklen_t boundSize = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundSize);
    const std::uint16_t port = bound.ss_family == AF_INET6
                                   ? ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port)
                                   : ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    return std::unique_ptr<RoomLink>(new RoomLink(fd, port, limits));
}

std::unique_ptr<RoomLink> RoomLink::join(const Endpoint& to, std::string& error, LinkLimits limits) {
    std::string address;
    if (!resolve(to, false, address, error)) return nullptr;
    // No socket is opened yet. retryAt_ starts at 0, so the first poll at time 0 or later begins
    // connecting.
    auto link = std::unique_ptr<RoomLink>(new RoomLink(-1, to.port, limits));
    link->joinAddress_ = std::move(address);
    return link;
}

void RoomLink::poll(RoomHost& host, double now) {
    if (peer_ < 0) {
        if (listener_ >= 0) {
            acceptPeer(host, now);
        } else if (now >= retryAt_) {
            startConnect(now);
        }
    }
    // Also reached in the poll that started the connect, so an attempt that completes at once need
    // not wait for the next one.
    if (connecting_) finishConnect(host, now);
    if (listener_ >= 0 && peer_ >= 0) {
        // Only one player joins a room: anyone else is turned away at once.
        const int extra = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (extra >= 0) ::close(extra);
    }
    if (!connected()) return;
    // Reading comes before the deadline check, so a frame that has already arrived can still count
    // in time.
    if (!readFrames(host, now)) return drop(host, now);
    // No hello in time, a frame left unfinished, or no whole frame for too long.
    if (watch_.expired(now)) return drop(host, now);
    // Any bytes sent push the next ping back, and output still waiting makes one needless. By
    // default a ping goes out after one quiet second, well inside the five seconds of silence a
    // peer is allowed.
    if (now - lastSent_ >= limits_.pingSeconds && pendingOutput_.empty()) {
        const auto ping = encodeFrame(FrameType::Ping);
        pendingOutput_.append(ping.begin(), ping.end());
    }
    if (!writePending(host, now)) return drop(host, now);
}

void RoomLink::startConnect(double now) {
    const sockaddr* address = asSockaddr(joinAddress_);
    peer_ = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (peer_ < 0) {
        retryAt_ = now + limits_.retrySeconds;
        return;
    }
    // A non-blocking connect normally reports EINPROGRESS, which is not a failure. An immediate
    // success also sets connecting_, so both cases are completed by finishConnect().
    if (::connect(peer_, address, static_cast<socklen_t>(joinAddress_.size())) != 0 && errno != EINPROGRESS) {
        closeFd(peer_);
        retryAt_ = now + limits_.retrySeconds;
        return;
    }
    connecting_ = true;
}

void RoomLink::finishConnect(RoomHost& host, double now) {
    pollfd p{peer_, POLLOUT, 0};
    // The zero timeout makes this a mere look. The socket turns ready when the attempt ends,
    // whether well or badly, and SO_ERROR then tells which.
    if (::poll(&p, 1, 0) <= 0) return;
    int err = 0;
    socklen_t size = sizeof err;
    getsockopt(peer_, SOL_SOCKET, SO_ERROR, &err, &size);
    connecting_ = false;
    if (err != 0) {
        // The host was never told of this attempt, so the socket is closed directly instead of
        // through drop().
        closeFd(peer_);
        retryAt_ = now + limits_.retrySeconds;
        return;
    }
    becomeConnected(host, now);
}

void RoomLink::acceptPeer(RoomHost& host, double now) {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    peer_ = fd;
    becomeConnected(host, now);
}

void RoomLink::becomeConnected(RoomHost& host, double now) {
    const int yes = 1;
    setsockopt(peer_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Reader, output and deadlines start afresh, so half a frame from an earlier peer cannot mix
    // with this one's bytes. This must come before host.connected(), whose hello is then written
    // out straight away.
    reader_ = FrameReader{};
    pendingOutput_.clear();
    watch_ = PeerWatch(limits_.deadlines, now);
    lastSent_ = now;
    host.connected();
    writePending(host, now);
}

void RoomLink::cutOff(RoomHost& host, double now) {
    if (peer_ >= 0) drop(host, now);
}

void RoomLink::drop(RoomHost& host, double now) {
    closeFd(peer_);
    connecting_ = false;
    pendingOutput_.clear();
    reader_ = FrameReader{};
    retryAt_ = now + limits_.retrySeconds;
    // The host is told first and its queue emptied afterwards, so no frame meant for this peer is
    // left to go to the next one.
    host.disconnected();
    host.takeOutgoing();  // nothing more reaches a peer that is gone
}

bool RoomLink::readFrames(RoomHost& host, double now) {
    std::uint8_t buffer[4096];
    const std::size_t want = std::min(limits_.readPerPoll, sizeof buffer);
    const ssize_t got = ::recv(peer_, buffer, want, MSG_DONTWAIT);
    // Zero bytes means the peer closed its side. EAGAIN only means nothing is waiting, so the link
    // stays up and the deadlines in poll() judge the silence.
    if (got == 0) return false;
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    reader_.feed({buffer, static_cast<std::size_t>(got)});
    std::size_t whole = 0;
    for (int i = 0; i < limits_.framesPerPoll; ++i) {
        const auto frame = reader_.next();
        if (!frame) break;
        if (!host.onFrame(*frame)) return false;
        ++whole;
    }
    watch_.read(now, whole, host.peerPresent(), reader_.buffered());
    // A peer sending faster than frames are taken is cut off rather than buffered.
    if (reader_.failed() || reader_.buffered() > limits_.readPerPoll + kMaxFrameLength) return false;
    return true;
}

bool RoomLink::writePending(RoomHost& host, double now) {
    for (const auto& frame : host.takeOutgoing()) pendingOutput_.append(frame.begin(), frame.end());
    // Measured before sending, so the limit covers what earlier polls could not send plus the
    // frames just added.
    if (pendingOutput_.size() > limits_.maxPendingOutput) return false;
    while (!pendingOutput_.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the process.
        const ssize_t sent = ::send(peer_, pendingOutput_.data(), pendingOutput_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        // The socket may take only part of the data. The rest stays at the front, so a frame cut
        // in the middle continues in order at the next poll.
        pendingOutput_.erase(0, static_cast<std::size_t>(sent));
        lastSent_ = now;
    }
    return true;
}

}  // namespace room
