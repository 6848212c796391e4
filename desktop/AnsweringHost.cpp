/*
 * Turns the game's host calls into terminal lines, window notices, opened pages and answers to the
 * game. The constructor registers one handler per host method; the handlers read their arguments
 * leniently and pass them to State, which picks the reaction by message code. Answers to those
 * calls are queued and go out through the bridge when deliverAnswers runs, so that has to be
 * called regularly or the game keeps waiting. reportStart is different: it calls the bridge
 * directly, without the queue.
 */
#include "AnsweringHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <utility>

#include "DesktopHost.h"
#include "bridge/NativeHandlers.h"
#include "data/HostMessage.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the browser
// launcher inherits the environment of this process.
extern char** environ;

namespace desktop {
namespace {

// The versus byte message whose record only ends a wait: no opponent now.
constexpr std::uint8_t kNoOpponentMessage = 'm';
constexpr const char* kPrices = "BUY|BUY";

// A missing argument, or one of another type, reads as 0 instead of throwing, so a malformed call
// cannot end the game from inside a handler.
int intArg(const std::vector<engine::HostArg>& args, std::size_t index) {
    if (index >= args.size()) return 0;
    if (const int* value = std::get_if<int>(&args[index])) return *value;
    return 0;
}

// The same leniency as intArg: a missing argument or one that is not text reads as an empty
// string.
std::string textArg(const std::vector<engine::HostArg>& args, std::size_t index) {
    if (index >= args.size()) return {};
    if (const std::string* value = std::get_if<std::string>(&args[index])) return *value;
    return {};
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F can be as plain char.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Percent-encodes everything but the unreserved characters.
std::string urlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 character of several bytes becomes several escapes. The bytes
    // must be unsigned: a negative value shifted right would index outside kHex.
    for (const unsigned char c : text) {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The high four bits come first, then the low four: ':' is 0x3A and becomes %3A, '/'
            // is 0x2F and becomes %2F.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// A store identifier such as "com.velmora.sudokuGame".
bool isAppIdentifier(const std::string& id) {
    // The accepted text is appended to a store address without escaping, so characters that would
    // change the address, such as '&', '#' or '/', have to be refused here. Empty text is refused
    // too.
    return !id.empty() && id.size() <= 255 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '_';
    });
}

// What the player reads in the window.
namespace notices {
constexpr const char* kOpened = "Opened in your browser";
constexpr const char* kLinksOff = "Pages are not opened in this run (--no-open-links): ";
constexpr const char* kNotAPage = "That is not a page a browser can open";
constexpr const char* kTrophies = "Trophies need a game service; none on this computer";
constexpr const char* kRanking = "Rankings need a game service; none on this computer";
constexpr const char* kSignIn = "Signing in needs a game service; none on this computer";
constexpr const char* kFriends = "Friends need a game service; none on this computer";
constexpr const char* kInvitations = "Invitations need a game service; none on this computer";
constexpr const char* kRewards = "Rewarded offers need a phone's ad service; none on this computer";
constexpr const char* kHowToRace =
    "To race another player, start one game with --versus-host PORT and the other with --versus-join HOST:PORT, "
    "then both press VS MATCH";
}  // namespace notices

}  // namespace

bool isOpenableUrl(const std::string& url) {
    const std::string start = lower(url.substr(0, 8));
    if (start.rfind("http://", 0) != 0 && start.rfind("https://", 0) != 0) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

void AnswerQueue::post(std::function<void()> answer) { pending_.push_back(std::move(answer)); }

void AnswerQueue::deliver() {
    // The swap empties pending_ before the first answer runs. An answer that posts another one
    // then adds to pending_ and not to the vector being walked, which could reallocate under the
    // loop.
    std::vector<std::function<void()>> now;
    now.swap(pending_);
    for (const auto& answer : now) answer();
}

LinkOpener xdgOpenLinkOpener() {
    // Copies of the returned std::function share this one list, so a launcher started through one
    // copy can be collected through another. waitpid with WNOHANG gives 0 while a child still
    // runs; a finished child or an error gives something else and drops the entry. Uncollected
    // children would stay behind as zombies.
    auto children = std::make_shared<std::vector<pid_t>>();
    return [children](const std::string& url) {
        // Collect the browsers' launchers that have finished.
        std::erase_if(*children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
        // posix_spawnp takes pointers to writable characters, so the name and the address are
        // copied into local strings that last until the call returns.
        std::string program = "xdg-open";
        std::string address = url;
        char* argv[] = {program.data(), address.data(), nullptr};
        pid_t pid = 0;
        // Zero means the child was started, and only then is pid meaningful. A failed start is
        // silent and leaves nothing to collect.
        if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) children->push_back(pid);
    };
}

// What the handlers and the AnsweringHost object work on together. It is held by shared_ptr, and
// `out` is the one thing in it that is merely pointed to.
struct AnsweringHost::State {
    AnsweringHostSettings settings;
    std::ostream* out = nullptr;
    LinkOpener opener;
    AnswerQueue answers;

    void say(const std::string& line) const {
        *out << "host: " << line << '\n';
        // Flushed line by line so that the message shows at once even when the output goes to a
        // pipe or a file.
        out->flush();
    }

    // A line on the terminal, and the notice the player sees in the window.
    void tell(const std::string& line, const std::string& notice) const {
        say(line);
        if (settings.notice) settings.notice(notice);
    }

    // Every page request ends here, so the address check covers them all and comes before anything
    // is opened. The opener is tested as well as the setting because calling an empty
    // std::function throws.
    void page(const std::string& what, const std::string& url) const {
        if (!isOpenableUrl(url)) {
            tell(what + ": not opening '" + url + "' (not a web page)", notices::kNotAPage);
            return;
        }
        if (settings.openLinks && opener) {
            tell(what + ": opening " + url, notices::kOpened);
            opener(url);
        } else {
            tell(what + ": would open " + url, notices::kLinksOff + url);
        }
    }

    // Ends a versus wait by queueing a message of one byte for the next delivery. The notice on
    // how to race is shown only when the caller asks for it.
    void noOpponent(bool howToRace) {
        if (howToRace && settings.notice) settings.notice(notices::kHowToRace);
        say("versus: no opponent is available now");
        answers.post([] {
            const std::uint8_t message[] = {kNoOpponentMessage};
            bridge::doneGooPlayMessage(message);
        });
    }

    void message(int code) {
        switch (code) {
        case hostmsg::kMsgBuyHintPack5:
        case hostmsg::kMsgBuyHintPack70: {
            // The pack number is the distance from the first pack's code, so the first pack is 0
            // and the second depends on how far apart the two codes are. Renumbering them changes
            // what doneInappPurchase receives.
            const int pack = code - hostmsg::kMsgBuyHintPack5;
            say("store: sandbox purchase of pack " + std::to_string(pack) + " succeeded");
            answers.post([pack] { bridge::doneInappPurchase(pack); });
            return;
        }
        case hostmsg::kMsgShare: page("share", std::string(pages::kShare) + urlEncode(pages::kStore)); return;
        case hostmsg::kMsgSocialPage: page("social page", pages::kSocial); return;
        case hostmsg::kMsgMoreGames: page("more games", pages::kMoreGames); return;
        case hostmsg::kMsgVideoChannel: page("video channel", pages::kVideo); return;
        case hostmsg::kMsgSignIn:
            tell("sign-in: this machine has no game service; the player stays signed out", notices::kSignIn);
            answers.post([] { bridge::doneLoginCode(false); });
            return;
        case hostmsg::kMsgSignOut:
            say("sign-out: signed out");
            answers.post([] { bridge::doneLoginCode(false); });
            return;
        case hostmsg::kMsgFriends:
        case hostmsg::kMsgInvitations:
            // With a versus room these requests get no notice and no answer from here. Without
            // one, the notice is chosen in this place because noOpponent(false) shows none.
            if (!settings.versusRoom && settings.notice) {
                settings.notice(code == hostmsg::kMsgFriends ? notices::kFriends : notices::kInvitations);
            }
            if (!settings.versusRoom) noOpponent(false);
            return;
        case hostmsg::kMsgVersus:
        case hostmsg::kMsgInvitationNoticed:
            // Both codes end the wait, but only the player's own versus request also brings up the
            // explanation of how to race.
            if (!settings.versusRoom) noOpponent(code == hostmsg::kMsgVersus);
            return;
        case hostmsg::kMsgAchievements:
            tell("achievements: this machine has no game service", notices::kTrophies);
            return;
        case hostmsg::kMsgLeaderboards:
            tell("leaderboards: this machine has no game service", notices::kRanking);
            return;
        default: return;  // ad points, reports and screen notices need no answer here
        }
    }

    void textMessage(int code, const std::string& text) {
        if (code == hostmsg::kMsgPromoAppTapped) {
            if (isAppIdentifier(text)) {
                page("store page", std::string(pages::kStoreForApp) + text);
            } else {
                tell("store page: not a store identifier: '" + text + "'", notices::kNotAPage);
            }
        } else if (code == hostmsg::kMsgRewardIdentifier) {
            tell("rewarded offers: none on this machine (device " + text + ")", notices::kRewards);
        }
    }

    // kMsgMoreGames is also handled in message(), so the same page opens whichever of the two host
    // methods carries the code. Other codes do nothing.
    void moreGamesUrl(int code) {
        if (code == hostmsg::kMsgReview) page("store page", pages::kStore);
        if (code == hostmsg::kMsgMoreGames) page("more games", pages::kMoreGames);
    }
};

AnsweringHost::AnsweringHost(AnsweringHostSettings settings, std::ostream& out, LinkOpener opener)
    : state_(std::make_shared<State>()), registry_(makeDesktopHost(settings.deviceCountry)) {
    // The move has to wait for the body: the initializer list above still reads
    // settings.deviceCountry to build the registry.
    state_->settings = std::move(settings);
    // Only the address of the stream is kept. The handlers write through it, so the stream must
    // outlive every holder of the registry, not just this object.
    state_->out = &out;
    state_->opener = std::move(opener);

    // The handlers hold the state, so the registry may outlive this object.
    const std::shared_ptr<State> state = state_;
    using Args = std::vector<engine::HostArg>;
    // This helper captures `this`, which is fine because it is called only within the constructor.
    // The handlers it registers capture `state` instead.
    auto answer = [this](const hostmsg::HostMethod& method, engine::HostRegistry::VoidHandler handler) {
        registry_->onVoid(method.classPath, method.name, method.signature, std::move(handler));
    };
    answer(hostmsg::kJniMessage, [state](const Args& args) { state->message(intArg(args, 0)); });
    answer(hostmsg::kJniTextMessage,
           [state](const Args& args) { state->textMessage(intArg(args, 0), textArg(args, 1)); });
    answer(hostmsg::kMoreGamesUrl, [state](const Args& args) { state->moreGamesUrl(intArg(args, 0)); });
    answer(hostmsg::kToastNotice, [state](const Args& args) { state->say("notice: " + textArg(args, 1)); });
    // Taken without effect: nothing is printed by this host and no answer is queued.
    answer(hostmsg::kAnalyticFile, [](const Args&) {});
    answer(hostmsg::kPlusButtons, [](const Args&) {});
    answer(hostmsg::kGdprOpenUrl, [state](const Args& args) { state->page("consent details", textArg(args, 0)); });
}

AnsweringHost::~AnsweringHost() = default;

void AnsweringHost::deliverAnswers() { state_->answers.deliver(); }

std::size_t AnsweringHost::pendingAnswers() const { return state_->answers.size(); }

void AnsweringHost::reportStart(const std::optional<int>& givenLanguage, const std::optional<std::string>& givenCountry,
                                const std::string& locale, const std::string& language) const {
    // A given language or country is not reported, so the bridge is not called with a guess that
    // differs from the option. A locale that yields no country leaves the country unreported
    // instead of sending an empty one.
    if (!givenLanguage) bridge::doneLanguageCode(languageIndexForLocale(language.empty() ? locale : language));
    if (!givenCountry) {
        if (const std::string country = countryForLocale(locale); !country.empty()) bridge::doneCountryCode(country);
    }
    bridge::doneAppVersion(state_->settings.versionCode, state_->settings.versionName);
    // Signed in only where a versus room plays the game service's part.
    bridge::doneLoginCode(state_->settings.versusRoom);
    bridge::doneInappPrice(kPrices);
}

}  // namespace desktop
