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

#include "engine/HostCalls.h"

namespace desktop {

// The device language index the game knows (0 English, 1 Korean, 2 Japanese,
// 3 Chinese traditional, 4 Spanish, 5 Russian, 6 Portuguese, 7 German,
// 8 French, 9 Chinese simplified, 10 Italian, 11 Thai, 12 Indonesian,
// 13 Vietnamese, 14 Hindi, 15 Turkish) for a POSIX locale name such as
// "ko_KR.UTF-8"; 0 for "C", "POSIX", empty or an unlisted language.
int languageIndexForLocale(const std::string& locale);
// The locale's two-letter country, upper case ("ko_KR.UTF-8" -> "KR"); empty
// when the locale names none.
std::string countryForLocale(const std::string& locale);
// The locale the user runs with: LC_ALL, else LC_MESSAGES, else LANG.
std::string currentLocale();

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

    // What the host reports before the engine starts: the language and the
    // country unless they were given (options), the app version, a signed-out
    // player and the store's prices.
    void reportStart(const std::optional<int>& givenLanguage, const std::optional<std::string>& givenCountry,
                     const std::string& locale) const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::shared_ptr<engine::HostRegistry> registry_;
};

}  // namespace desktop
