#pragma once
// A real nats-server on 127.0.0.1 for a test, run on the lobby's own
// configuration (desktop/lobby/lobby.conf) with its ports chosen free, alone
// or as one of a cluster; started and restarted until its log says it is
// ready, and killed with the test.
#include <filesystem>
#include <string>
#include <vector>

namespace lobby_test {

namespace fs = std::filesystem;

// A TCP port nobody listens on right now.
int freePort();

class NatsServer {
public:
    struct Cluster {
        int port = 0;             // this server's route port
        std::vector<int> routes;  // every server's route port
    };
    // In `dir` (config, log, JetStream folder). Client port 0: any free one.
    NatsServer(fs::path dir, std::string name, int port = 0, const Cluster* cluster = nullptr);
    ~NatsServer();
    NatsServer(const NatsServer&) = delete;
    NatsServer& operator=(const NatsServer&) = delete;

    // Until the log says "Server is ready" (15 seconds at most); a server of
    // a cluster is waited for by the test, once all are started.
    bool awaitReady();
    bool ready() const { return ready_; }
    int port() const { return port_; }
    std::string url() const { return "nats://127.0.0.1:" + std::to_string(port_); }
    fs::path log() const { return dir_ / (name_ + ".log"); }

    // Kills the process at once (SIGKILL), as a crash would.
    void kill();
    // Starts it again on the same port and folder; false when it did not come up.
    bool restart();

private:
    void launch();
    void writeConfig(const Cluster* cluster) const;

    fs::path dir_;
    std::string name_;
    int port_ = 0;
    int pid_ = -1;
    int starts_ = 0;
    bool ready_ = false;
};

// The lines of the file that contain `text`, waiting up to `seconds` for one.
bool waitForLine(const fs::path& file, const std::string& text, double seconds);

}  // namespace lobby_test
