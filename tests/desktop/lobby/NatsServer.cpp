#include "NatsServer.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "RunnerHarness.h"

namespace lobby_test {

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0) {
        port = ntohs(at.sin_port);
    }
    ::close(fd);
    return port;
}

bool waitForLine(const fs::path& file, const std::string& text, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (runner_harness::readFile(file).find(text) != std::string::npos) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

NatsServer::NatsServer(fs::path dir, std::string name, int port, const Cluster* cluster)
    : dir_(std::move(dir)), name_(std::move(name)), port_(port) {
    fs::create_directories(dir_);
    // A port found free can be taken by another process before the server
    // binds it (many tests start servers at once): a start that failed on a
    // taken port is tried again on new ones.
    const bool portsOurs = port == 0 && cluster == nullptr;
    for (int attempt = 0;; ++attempt) {
        writeConfig(cluster);
        if (port == 0) port_ = freePort();
        launch();
        // A server of a cluster waits for its routes: the test waits for it
        // once all are started.
        if (cluster != nullptr || awaitReady()) return;
        const bool portTaken = runner_harness::readFile(log()).find("address already in use") != std::string::npos;
        if (!portsOurs || !portTaken || attempt == 4) return;
        kill();
        fs::remove(log());
        starts_ = 0;
    }
}

void NatsServer::writeConfig(const Cluster* cluster) const {
    // The lobby's configuration as it ships, with this test's names and ports.
    std::string config = runner_harness::readFile(LOBBY_CONF);
    config = std::regex_replace(config, std::regex("server_name: \\S+"), "server_name: " + name_);
    config = std::regex_replace(config, std::regex("listen: 127.0.0.1:4280"),
                                "listen: 127.0.0.1:" + std::to_string(freePort()));
    if (cluster != nullptr) {
        config += "cluster {\n  name: lobby\n  listen: 127.0.0.1:" + std::to_string(cluster->port) + "\n  routes: [";
        for (const int route : cluster->routes) {
            if (route != cluster->port) config += "\n    nats-route://127.0.0.1:" + std::to_string(route);
        }
        config += "\n  ]\n}\n";
    }
    std::ofstream(dir_ / (name_ + ".conf")) << config;
}

NatsServer::~NatsServer() { kill(); }

void NatsServer::launch() {
    ++starts_;
    const fs::path out = dir_ / (name_ + ".out");
    pid_ = runner_harness::startProgram(NATS_SERVER, {"-c", (dir_ / (name_ + ".conf")).string(), "-p",
                                                      std::to_string(port_), "-sd", (dir_ / (name_ + "-js")).string(),
                                                      "-l", log().string()},
                                        out, dir_ / (name_ + ".err"));
}

bool NatsServer::awaitReady() {
    // Each start logs its own "Server is ready": count them.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        const std::string text = runner_harness::readFile(log());
        int ready = 0;
        for (std::size_t at = text.find("Server is ready"); at != std::string::npos;
             at = text.find("Server is ready", at + 1)) {
            ++ready;
        }
        if (ready >= starts_) {
            ready_ = true;
            return true;
        }
        // A fatal error ends the server: nothing more will come.
        if (text.find("[FTL]") != std::string::npos && ready < starts_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ready_ = false;
    return false;
}

void NatsServer::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool NatsServer::restart() {
    kill();
    launch();
    return awaitReady();
}

}  // namespace lobby_test
