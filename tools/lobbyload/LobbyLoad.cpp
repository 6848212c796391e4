// Simulated players pressing VS MATCH on a lobby in waves, each through the
// runner's own client (pairing, the sealed pair link, the room's hello), on
// a few threads with a broker connection each. Every player must end in
// exactly one pair with a player that ended in a pair with it; the pairing
// times (VS MATCH to the other's hello) are reported.
//
//   lobbyload --lobby nats://127.0.0.1:4222 [--players 1000] [--waves 10]
//             [--wave-gap 0.5] [--threads 16] [--room CODE] [--limit 120]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lobby/LobbyAddress.h"
#include "lobby/NatsBroker.h"
#include "lobby/PairLink.h"
#include "lobby/Pairing.h"
#include "room/RoomHost.h"

namespace {

// Seconds on the steady clock, which wall clock changes do not move. Press times, the start and
// the finish times share this base, so they can be subtracted from each other across threads.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Settings {
    std::string lobby;
    std::string room;
    int players = 1000;
    int waves = 10;
    double waveGap = 0.5;
    int threads = 16;
    double limit = 120.0;
};

struct Outcome {
    std::string name;
    std::string peer;      // the name in the other's hello; empty when unpaired
    double seconds = -1;   // VS MATCH to the other's hello
    int pairings = 0;      // pairs made (one whose other never said hello does not count)
};

// Built in main, then touched by one drive thread alone until that thread is joined, so the fields
// need no lock. The host is declared before the link, and so outlives it when a player is
// destroyed.
struct Player {
    std::string name;
    double pressAt = 0;
    std::unique_ptr<lobby::Pairing> pairing;
    std::unique_ptr<room::RoomHost> host;
    std::unique_ptr<lobby::PairLink> link;
    bool pressed = false;
    Outcome outcome;
    double doneAt = -1;  // hello heard; the link is kept a moment for the other
};

bool done(const Player& p) { return p.doneAt >= 0; }

// Runs one thread's share of the players by polling each in turn, without blocking on any single
// one. A player goes from its press time through pairing to a link with a host, and is done once
// the other's name arrives. Results stay in each player's outcome for main to read.
void drive(lobby::NatsBroker& broker, std::vector<Player>& players, double start, const Settings& s,
           std::atomic<int>& pairedSoFar) {
    const double end = start + s.limit;
    // The largest even number of players, as pairs can take in no more: 1001 players give 1000.
    const int enough = s.players - s.players % 2;
    for (;;) {
        const double t = now();
        bool busy = false;
        for (Player& p : players) {
            // A finished player is still polled for two seconds, because the other side may not
            // have heard its hello yet. Dropping the link at once could leave that side unpaired.
            if (done(p) && t - p.doneAt > 2.0) continue;
            busy = true;
            if (!p.pressed) {
                // The player already counts as busy here, which keeps the thread alive through the
                // gap before a later wave.
                if (t < p.pressAt) continue;
                p.pressed = true;
                p.pairing->start(t);
            }
            p.pairing->poll(t);
            if (auto match = p.pairing->takeMatch()) {
                // The two sides of a match need opposite roles, and the waiter flag decides which
                // one this side takes.
                p.host = std::make_unique<room::RoomHost>(match->waiter ? room::Role::Owner : room::Role::Joiner,
                                                          room::Profile{p.name, "kr", 0, 0}, [] { return 1; });
                p.link = std::make_unique<lobby::PairLink>(broker, std::move(*match), t);
                p.link->begin(*p.host, t);
            }
            if (p.link && !p.link->poll(*p.host, t)) {
                // Read before the host is reset below. If nobody joined, the search starts again
                // but pressAt stays, so the reported time includes the failed attempt.
                const bool met = p.host->joins() > 0;
                p.link.reset();
                p.host.reset();
                if (!met) p.pairing->start(t);  // the other never came: look again
                continue;
            }
            if (!p.host) continue;
            for (const auto& d : p.host->takeDeliveries()) {
                // Taking the deliveries empties the queue, and kinds other than the name are
                // dropped. The done test keeps a repeated name from counting the player twice in
                // pairedSoFar.
                if (d.kind != room::Delivery::Kind::OtherName || done(p)) continue;
                ++p.outcome.pairings;
                p.outcome.peer.assign(d.bytes.begin(), d.bytes.end());
                // Measured from the scheduled press, not from the pass that noticed it, so a
                // thread that falls behind shows up in the times.
                p.outcome.seconds = t - p.pressAt;
                p.doneAt = t;
                ++pairedSoFar;
            }
        }
        // At the limit, players still searching keep an empty peer, which main counts as unpaired.
        if (!busy || t > end) return;
        // An odd player out waits for nobody: stop once everyone else is paired.
        if (pairedSoFar.load() >= enough && std::all_of(players.begin(), players.end(), [t](const Player& q) {
                return !done(q) || t - q.doneAt > 2.0;
            })) {
            return;
        }
        // Keeps the loop from spinning. The pause also adds to the time between passes, and so to
        // the measured pairing times.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

std::optional<Settings> parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "--lobby") {
            s.lobby = value;
        } else if (arg == "--room") {
            s.room = value;
        } else if (arg == "--players") {
            s.players = std::atoi(value.c_str());
        } else if (arg == "--waves") {
            s.waves = std::atoi(value.c_str());
        } else if (arg == "--wave-gap") {
            s.waveGap = std::atof(value.c_str());
        } else if (arg == "--threads") {
            s.threads = std::atoi(value.c_str());
        } else if (arg == "--limit") {
            s.limit = std::atof(value.c_str());
        } else {
            return std::nullopt;
        }
    }
    // atoi turns text that is no number into 0, so "--players abc" is caught here as fewer than 2.
    if (s.lobby.empty() || s.players < 2 || s.players > 100000 || s.waves < 1 || s.threads < 1 || s.threads > 256 ||
        s.limit <= 0 || s.limit > 3600 || s.waveGap < 0) {
        return std::nullopt;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const auto settings = parse(argc, argv);
    if (!settings) {
        std::fprintf(stderr,
                     "usage: lobbyload --lobby nats://HOST:PORT [--players N] [--waves W] [--wave-gap S]\n"
                     "                 [--threads T] [--room CODE] [--limit SECONDS]\n");
        return 2;
    }
    std::string error;
    const auto address = lobby::parseAddress(settings->lobby, error);
    if (!address || !lobby::cryptoReady()) {
        std::fprintf(stderr, "lobbyload: %s\n", error.c_str());
        return 2;
    }
    const Settings& s = *settings;
    std::vector<std::unique_ptr<lobby::NatsBroker>> brokers;
    for (int t = 0; t < s.threads; ++t) {
        brokers.push_back(lobby::NatsBroker::connect(*address, error));
        if (!brokers.back()) {
            std::fprintf(stderr, "lobbyload: %s\n", error.c_str());
            return 2;
        }
    }
    // Waits up to 500 times 10 ms, about five seconds, and leaves early once every broker is
    // connected. When the time runs out the test goes on regardless.
    for (int tries = 0; tries < 500 && !std::all_of(brokers.begin(), brokers.end(), [](const auto& b) { return b->connected(); }); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Taken after the wait, so that connecting does not count towards the pairing times.
    const double start = now();
    std::vector<std::vector<Player>> groups(static_cast<std::size_t>(s.threads));
    for (int i = 0; i < s.players; ++i) {
        // Multiplying before dividing spreads the players evenly: with 1000 players and 10 waves,
        // players 0 to 99 get wave 0 and player 999 gets wave 9. Dividing first would put them all
        // in wave 0.
        const int wave = i * s.waves / s.players;
        auto& group = groups[static_cast<std::size_t>(i % s.threads)];
        Player p;
        p.name = "player" + std::to_string(i);
        p.pressAt = start + wave * s.waveGap;
        p.outcome.name = p.name;
        // The same index picks the group and the broker, so a pairing uses the connection of the
        // thread that drives it.
        p.pairing = std::make_unique<lobby::Pairing>(*brokers[static_cast<std::size_t>(i % s.threads)],
                                                     lobby::roomKeys(s.room), 0);
        group.push_back(std::move(p));
    }
    std::atomic<int> pairedSoFar{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < s.threads; ++t) {
        // The index is captured by value because the loop changes it while threads start. What is
        // captured by reference lives in main past the joins.
        threads.emplace_back([&, t] { drive(*brokers[static_cast<std::size_t>(t)], groups[static_cast<std::size_t>(t)], start, s, pairedSoFar); });
    }
    for (auto& thread : threads) thread.join();
    // Includes the gaps between waves and the two seconds that finished players linger, so it is
    // longer than the slowest pairing.
    const double took = now() - start;

    std::map<std::string, Outcome> outcomes;
    for (auto& group : groups) {
        for (auto& p : group) {
            outcomes[p.name] = p.outcome;
            if (p.outcome.peer.empty()) {
                std::fprintf(stderr, "lobbyload: %s unpaired: %s%s\n", p.name.c_str(), p.pairing->stateName(),
                             p.link ? ", in a pair whose other never said hello" : "");
            }
        }
    }
    int paired = 0;
    int unpaired = 0;
    int broken = 0;
    std::vector<double> times;
    for (const auto& [name, o] : outcomes) {
        if (o.peer.empty()) {
            ++unpaired;
            continue;
        }
        const auto peer = outcomes.find(o.peer);
        // The naming must be mutual: if player3 heard player8 but player8 heard player5, player3
        // counts as broken. Each side is judged on its own, so a good pair adds two to paired.
        if (o.pairings != 1 || o.peer == name || peer == outcomes.end() || peer->second.peer != name) {
            ++broken;
            std::fprintf(stderr, "lobbyload: %s paired with %s, who paired with %s\n", name.c_str(), o.peer.c_str(),
                         peer == outcomes.end() ? "nobody known" : peer->second.peer.c_str());
            continue;
        }
        ++paired;
        times.push_back(o.seconds * 1000.0);
    }
    std::printf("lobbyload: %d players in %d waves on %d connections: %d paired (%d pairs), %d unpaired, %d wrongly paired\n",
                s.players, s.waves, s.threads, paired, paired / 2, unpaired, broken);
    std::printf("lobbyload: pairing time median %.1f ms, p99 %.1f ms, max %.1f ms; all done in %.2f s\n",
                percentile(times, 0.5), percentile(times, 0.99), percentile(times, 1.0), took);
    // An odd number of players leaves exactly one waiting; nobody else may be.
    const bool ok = broken == 0 && unpaired == s.players % 2;
    std::printf("lobbyload: %s\n", ok ? "every player paired exactly once" : "FAILED");
    return ok ? 0 : 1;
}
