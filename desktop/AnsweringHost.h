#pragma once
// The window mode's desktop host: it answers the game's host calls the way a
// phone's host app would, within what this machine can do. Purchases succeed
// at once in a sandbox store, there is no game service (the player stays
// signed out, no opponent is ever found), and pages are printed (and opened in
// the desktop's browser when asked to). Answers reach the game from the next
// frame on, never inside the call that asked.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Locale.h"
#include "engine/HostCalls.h"

namespace desktop {

// Whether a page address may be handed to the browser: http or https only,
// no spaces or control characters.
bool isOpenableUrl(const std::string& url);

// Host answers waiting for the start of the next frame.
class AnswerQueue {
public:
    void post(std::function<void()> answer);
    // Runs the answers posted before this call, oldest first; answers they
    // post in turn wait for the next delivery.
    void deliver();
    std::size_t size() const { return pending_.size(); }

private:
    std::vector<std::function<void()>> pending_;
};

// Opens an address in the desktop's browser.
using LinkOpener = std::function<void(const std::string& url)>;
// Starts `xdg-open URL` (the address as its own argument, no shell) and
// collects finished ones on later calls.
LinkOpener xdgOpenLinkOpener();

struct AnsweringHostSettings {
    std::string deviceCountry;  // what gdpr_getCountry reports; may be empty
    bool openLinks = false;     // hand pages to the opener, not only print them
    bool versusRoom = false;    // a versus room answers the versus requests
    // Shows the player, in the window, what a request for a phone's service did.
    std::function<void(const std::string& text)> notice;
    std::string versionCode = "1";
    std::string versionName = "1.0.0";
};

// Pages the host opens for the game's requests.
namespace pages {
inline constexpr const char* kStore = "https://play.google.com/store/apps/details?id=com.velmora.sudokuGame";
inline constexpr const char* kStoreForApp = "https://play.google.com/store/apps/details?id=";
inline constexpr const char* kMoreGames = "https://play.google.com/store/apps/developer?id=Velmora";
inline constexpr const char* kSocial = "https://www.facebook.com/velmoragames";
inline constexpr const char* kVideo = "https://www.youtube.com/@velmoragames";
inline constexpr const char* kShare = "https://www.facebook.com/sharer/sharer.php?u=";
}  // namespace pages

class AnsweringHost {
public:
    // Messages go to `out`; pages to `opener` when settings.openLinks is set.
    AnsweringHost(AnsweringHostSettings settings, std::ostream& out, LinkOpener opener);
    ~AnsweringHost();
    AnsweringHost(const AnsweringHost&) = delete;
    AnsweringHost& operator=(const AnsweringHost&) = delete;

    // The service to install with engine::setHostCallService: the desktop
    // host's registry (the consent check's country) with this host's answers.
    std::shared_ptr<engine::HostRegistry> registry() const { return registry_; }
    // Delivers the answers queued by earlier calls (start of each frame).
    void deliverAnswers();
    std::size_t pendingAnswers() const;

    // What the host reports before the engine starts: the language (of
    // `language`, a locale or language code; the locale's when empty) and the
    // locale's country unless they were given (options), the app version, a
    // signed-out player and the store's prices.
    void reportStart(const std::optional<int>& givenLanguage, const std::optional<std::string>& givenCountry,
                     const std::string& locale, const std::string& language = {}) const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::shared_ptr<engine::HostRegistry> registry_;
};

}  // namespace desktop
