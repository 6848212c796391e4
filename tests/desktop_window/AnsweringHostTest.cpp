// The window mode's answering host, called through the game's real bridge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "AnsweringHost.h"
#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "engine/FileUtils.h"
#include "engine/HostCalls.h"
#include "engine/Ref.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// `country` is the empty string, not null, where the locale names none.
struct LocaleCase {
    const char* locale;
    int language;
    const char* country;
};

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, GivesTheGamesLanguageIndexAndTheCountry) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(languageIndexForLocale(c.locale), c.language) << c.locale;
    EXPECT_EQ(countryForLocale(c.locale), c.country) << c.locale;
}

// The encoding after '.' and the modifier after '@' play no part. Chinese is split by region: TW,
// HK and MO give 3, also with a script part in between as in zh_Hant_MO, while CN gives 9. A
// language without an index of its own falls back to 0, the same as English, but keeps its
// country: nl_NL gives 0 and "NL".
INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest,
                         ::testing::Values(LocaleCase{"ko_KR.UTF-8", 1, "KR"}, LocaleCase{"ja_JP.UTF-8", 2, "JP"},
                                           LocaleCase{"zh_TW.UTF-8", 3, "TW"}, LocaleCase{"zh_HK", 3, "HK"},
                                           LocaleCase{"zh_Hant_MO", 3, "MO"}, LocaleCase{"zh_CN.UTF-8", 9, "CN"},
                                           LocaleCase{"es_ES@euro", 4, "ES"}, LocaleCase{"ru_RU.KOI8-R", 5, "RU"},
                                           LocaleCase{"pt_BR.UTF-8", 6, "BR"}, LocaleCase{"de_AT", 7, "AT"},
                                           LocaleCase{"fr_FR", 8, "FR"}, LocaleCase{"it_IT", 10, "IT"},
                                           LocaleCase{"th_TH.UTF-8", 11, "TH"}, LocaleCase{"id_ID", 12, "ID"},
                                           LocaleCase{"vi_VN", 13, "VN"}, LocaleCase{"hi_IN", 14, "IN"},
                                           LocaleCase{"tr_TR.UTF-8", 15, "TR"}, LocaleCase{"en_US.UTF-8", 0, "US"},
                                           LocaleCase{"nl_NL", 0, "NL"}, LocaleCase{"sr_RS@latin", 0, "RS"},
                                           LocaleCase{"en", 0, ""}, LocaleCase{"C", 0, ""}, LocaleCase{"POSIX", 0, ""},
                                           LocaleCase{"C.UTF-8", 0, ""}, LocaleCase{"", 0, ""},
                                           LocaleCase{"_", 0, ""}));

// The scheme has to be http or https in either letter case, followed by the full "://". Spaces and
// line breaks are refused anywhere in the address, and a text such as "--help" would be read by a
// launcher as an option.
TEST(OpenableUrlTest, OnlyWebPagesWithoutSpacesGoToTheBrowser) {
    EXPECT_TRUE(isOpenableUrl("https://example.com/page?a=1&b=2"));
    EXPECT_TRUE(isOpenableUrl("http://example.com"));
    EXPECT_TRUE(isOpenableUrl("HTTPS://EXAMPLE.COM"));
    EXPECT_FALSE(isOpenableUrl("file:///etc/passwd"));
    EXPECT_FALSE(isOpenableUrl("--help"));
    EXPECT_FALSE(isOpenableUrl("javascript:alert(1)"));
    EXPECT_FALSE(isOpenableUrl("https://example.com/a b"));
    EXPECT_FALSE(isOpenableUrl("https://example.com/\nx"));
    EXPECT_FALSE(isOpenableUrl("https:/"));
    EXPECT_FALSE(isOpenableUrl(""));
}

TEST(AnswerQueueTest, AnswersPostedWhileDeliveringWaitForTheNextDelivery) {
    AnswerQueue queue;
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        queue.post([&] { order.push_back(3); });
    });
    queue.post([&] { order.push_back(2); });
    // Delivers just the two answers that were waiting when it began. The one posted by the first
    // answer stays queued, so an answer that posts another cannot keep a single delivery running
    // forever.
    queue.deliver();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.size(), 1u);
    queue.deliver();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.size(), 0u);
}

// Each test calls the game's own bridge functions, which reach the host through the engine's
// global host call service. The results are read from the printed text in `out_`, the recorded
// addresses in `opened_`, or the game's singletons once `deliverAnswers` has run.
class AnsweringHostTest : public ::testing::Test {
protected:
    // Runs once, before any test here can touch the save store; the process id in the folder's
    // name keeps runs at the same time apart.
    static void SetUpTestSuite() {
        // The save store reads its files from here when first used.
        dataDir() = fs::temp_directory_path() / ("answering_host_" + std::to_string(::getpid()));
        fs::create_directories(dataDir());
        engine::FileUtils::getInstance().setWritablePath(dataDir().string());
    }
    static void TearDownTestSuite() {
        // With an error code, `remove_all` reports a failure there instead of throwing, so a
        // leftover folder does not fail the suite.
        std::error_code ec;
        fs::remove_all(dataDir(), ec);
    }
    static fs::path& dataDir() {
        // A local static lets both static suite functions share one path without a separate
        // definition outside the class.
        static fs::path dir;
        return dir;
    }

    // Can be called again within a test: the new host replaces the old one and its registry
    // becomes the service, so later bridge calls reach the new settings.
    void install(bool openLinks) {
        AnsweringHostSettings settings;
        settings.deviceCountry = "DE";
        settings.openLinks = openLinks;
        // The browser is replaced by a recorder here; the real launcher has its own test below.
        host_ =
            std::make_unique<AnsweringHost>(settings, out_, [this](const std::string& url) { opened_.push_back(url); });
        engine::setHostCallService(host_->registry());
    }
    void TearDown() override {
        // The service goes first, while `host_` still exists, since the fixture's members are
        // destroyed only after this function.
        engine::setHostCallService(nullptr);
        // The network object is a singleton that outlives the test, so received records would
        // otherwise be seen by the next one.
        network().MultiDataInit();
        engine::AutoreleasePool::getInstance().clear();  // the frame's end, which frees the records
    }

    static SudokuNetwork& network() { return *SudokuNetwork::ShardeInstance(); }
    // This count lives in a singleton too and carries over between tests, so a test compares it
    // with the value it started from.
    static int hints() { return hDataManager::SharedInstance()->m_iHint; }

    std::ostringstream out_;
    std::vector<std::string> opened_;
    std::unique_ptr<AnsweringHost> host_;
};

TEST_F(AnsweringHostTest, EachPhoneServiceButtonGetsANoticeOfItsOwnInTheWindow) {
    for (const bool openLinks : {false, true}) {
        AnsweringHostSettings settings;
        settings.openLinks = openLinks;
        std::vector<std::string> notices;
        // Records into a local of this loop round, so the host must get no more calls once the
        // round is over. `install` sets no notice, which is why the host is built by hand here.
        settings.notice = [&notices](const std::string& text) { notices.push_back(text); };
        host_ = std::make_unique<AnsweringHost>(settings, out_, [this](const std::string& url) { opened_.push_back(url); });
        engine::setHostCallService(host_->registry());
        // The page buttons are the ones whose notice depends on `openLinks`; the others say the
        // same in both runs.
        const std::string page = openLinks ? "Opened in your browser" : "Pages are not opened in this run";
        struct Case {
            const char* button;
            std::function<void()> press;
            // Just the beginning of the expected text, so the rest of a notice can be reworded
            // without touching the table.
            std::string notice;
        };
        const std::vector<Case> cases = {
            {"TROPHIES", [] { SudokuNetwork::JniMessage(hostmsg::kMsgAchievements, 0); }, "Trophies need a game service"},
            {"RANKING", [] { SudokuNetwork::JniMessage(hostmsg::kMsgLeaderboards, 0); }, "Rankings need a game service"},
            {"SIGN IN", [] { SudokuNetwork::JniMessage(hostmsg::kMsgSignIn, 0); }, "Signing in needs a game service"},
            {"FRIENDS", [] { SudokuNetwork::JniMessage(hostmsg::kMsgFriends, 0); }, "Friends need a game service"},
            {"INVITATIONS", [] { SudokuNetwork::JniMessage(hostmsg::kMsgInvitations, 0); },
             "Invitations need a game service"},
            {"VS MATCH", [] { SudokuNetwork::JniMessage(hostmsg::kMsgVersus, 0); }, "To race another player"},
            {"GET REWARD", [] { SudokuNetwork::JniMessage(hostmsg::kMsgRewardIdentifier, "ABC"); },
             "Rewarded offers need"},
            {"MORE", [] { SudokuNetwork::JniMessage(hostmsg::kMsgMoreGames, 0); }, page},
            {"SHARE", [] { SudokuNetwork::JniMessage(hostmsg::kMsgShare, 0); }, page},
            {"VIDEO", [] { SudokuNetwork::JniMessage(hostmsg::kMsgVideoChannel, 0); }, page},
            {"LIKE US", [] { SudokuNetwork::JniMessage(hostmsg::kMsgSocialPage, 0); }, page},
            {"RATE US", [] { SudokuNetwork::moreGames(hostmsg::kMsgReview, 0); }, page},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (openLinks ? " opening links" : ""));
            notices.clear();
            c.press();
            // Checked before any delivery: the notice has to appear during the press itself, and
            // exactly once.
            ASSERT_EQ(notices.size(), 1u);
            // A reverse search from position 0 can match at the very start alone, so this is a
            // prefix test.
            EXPECT_EQ(notices[0].rfind(c.notice, 0), 0u) << notices[0];
            // Works off whatever answer the button queued, so that none is carried into the next
            // case.
            host_->deliverAnswers();
        }
        // Taken away before `notices` goes out of scope, as the host's callback still refers to
        // it.
        engine::setHostCallService(nullptr);
    }
}

TEST_F(AnsweringHostTest, PackPurchasesSucceedFromTheNextFrameOn) {
    install(false);
    const int before = hints();
    // The purchase is queued, not answered on the spot: the count must not change until the next
    // delivery, as the game is still inside its own outgoing call.
    SudokuNetwork::JniMessage(hostmsg::kMsgBuyHintPack5, 0);
    EXPECT_EQ(hints(), before) << "answered inside the outgoing call";
    EXPECT_EQ(host_->pendingAnswers(), 1u);
    host_->deliverAnswers();
    EXPECT_EQ(hints(), before + 5);
    SudokuNetwork::JniMessage(hostmsg::kMsgBuyHintPack70, 0);
    host_->deliverAnswers();
    EXPECT_EQ(hints(), before + 75);
    // A purchase is granted once. After 5 and 70 the total stands at 75 more than before, and a
    // further delivery with nothing new queued adds nothing.
    host_->deliverAnswers();
    EXPECT_EQ(hints(), before + 75);
}

TEST_F(AnsweringHostTest, VersusRequestsFindNoOpponent) {
    install(false);
    for (const hostmsg::Code code :
         {hostmsg::kMsgVersus, hostmsg::kMsgFriends, hostmsg::kMsgInvitations, hostmsg::kMsgInvitationNoticed}) {
        // Empties the list between codes, so the single record found after the delivery belongs to
        // this request.
        network().MultiDataInit();
        SudokuNetwork::JniMessage(code, 30);
        EXPECT_TRUE(network().m_arrReceive.empty());
        host_->deliverAnswers();
        ASSERT_EQ(network().m_arrReceive.size(), 1u) << code;
        // Record 211 ends a wait and means nothing else to any screen.
        EXPECT_EQ(network().m_arrReceive.front()->m_iType, 211) << code;
    }
    EXPECT_NE(out_.str().find("no opponent"), std::string::npos);
}

TEST_F(AnsweringHostTest, TheGameServiceIsMissingSoThePlayerStaysSignedOut) {
    install(false);
    // Starts from signed in, so that finding false afterwards proves the answer arrived and was
    // not just the starting value.
    network().m_bLogin = true;
    SudokuNetwork::JniMessage(hostmsg::kMsgSignIn, -1);
    host_->deliverAnswers();
    EXPECT_FALSE(network().m_bLogin);
    // No delivery follows these two: their text is printed during the call.
    SudokuNetwork::JniMessage(hostmsg::kMsgAchievements, 30);
    SudokuNetwork::JniMessage(hostmsg::kMsgLeaderboards, 30);
    EXPECT_NE(out_.str().find("achievements"), std::string::npos);
    EXPECT_NE(out_.str().find("leaderboards"), std::string::npos);
}

// `url` is the full address expected both in the printed text and, when links are opened, in the
// recorder.
struct PageCase {
    const char* name;
    std::function<void()> send;
    std::string url;
};

TEST_F(AnsweringHostTest, PagesArePrintedAndOpenedOnlyWhenAskedTo) {
    const std::string store = pages::kStore;
    // The share page takes the store address as a parameter, so it is percent-encoded there: ':'
    // becomes %3A and '/' becomes %2F. The promoted app's address is a fixed beginning with the
    // app's id added, and more games is reached by two bridge functions that must lead to the same
    // page.
    const std::vector<PageCase> cases = {
        {"share", [] { SudokuNetwork::JniMessage(hostmsg::kMsgShare, 30); },
         std::string(pages::kShare) +
             "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.velmora.sudokuGame"},
        {"social", [] { SudokuNetwork::JniMessage(hostmsg::kMsgSocialPage, -1); }, pages::kSocial},
        {"review", [] { SudokuNetwork::moreGames(hostmsg::kMsgReview, -1); }, store},
        {"more games", [] { SudokuNetwork::moreGames(hostmsg::kMsgMoreGames, 30); }, pages::kMoreGames},
        {"more games button", [] { SudokuNetwork::JniMessage(hostmsg::kMsgMoreGames, 0); }, pages::kMoreGames},
        {"video", [] { SudokuNetwork::JniMessage(hostmsg::kMsgVideoChannel, 30); }, pages::kVideo},
        {"promoted app", [] { SudokuNetwork::JniMessage(hostmsg::kMsgPromoAppTapped, "com.velmora.other_game"); },
         std::string(pages::kStoreForApp) + "com.velmora.other_game"},
    };
    for (const bool openLinks : {false, true}) {
        for (const PageCase& c : cases) {
            // Both records are emptied for each case, or an address printed by an earlier case
            // could satisfy the search for this one.
            out_.str("");
            opened_.clear();
            install(openLinks);
            c.send();
            EXPECT_NE(out_.str().find(c.url), std::string::npos) << c.name << ": " << out_.str();
            if (openLinks) {
                // Compares the whole list, so a page opened twice fails as well.
                EXPECT_EQ(opened_, std::vector<std::string>{c.url}) << c.name;
            } else {
                EXPECT_TRUE(opened_.empty()) << c.name;
                EXPECT_NE(out_.str().find("would open"), std::string::npos) << c.name;
            }
        }
    }
}

TEST_F(AnsweringHostTest, AddressesThatAreNotWebPagesAreNeverOpened) {
    install(true);
    // The text is added to the store address, and its spaces make the result an address that
    // `isOpenableUrl` refuses.
    SudokuNetwork::JniMessage(hostmsg::kMsgPromoAppTapped, "x; rm -rf ~");
    // This call carries a complete address from its caller, so here the scheme itself is what gets
    // it refused.
    engine::hostCalls().callStaticVoid(
        {"com/velmora/util/GdprManager", "gdpr_openUrl", "(Ljava/lang/String;)V", {std::string("file:///etc/passwd")}});
    EXPECT_TRUE(opened_.empty());
    engine::hostCalls().callStaticVoid({"com/velmora/util/GdprManager",
                                        "gdpr_openUrl",
                                        "(Ljava/lang/String;)V",
                                        {std::string("http://consent.example/GdprServer/aosdesc.html")}});
    // The same call with an http address does open, which shows that the empty list above came
    // from the check and not from an unhandled call.
    EXPECT_EQ(opened_, std::vector<std::string>{"http://consent.example/GdprServer/aosdesc.html"});
}

TEST_F(AnsweringHostTest, ReportsTheDeviceCountryToTheConsentCheck) {
    install(false);
    // The country set by `install` comes back unchanged, in capitals.
    const std::optional<std::string> country = engine::hostCalls().callStaticString(
        {"com/velmora/util/GdprManager", "gdpr_getCountry", "()Ljava/lang/String;", {}});
    EXPECT_EQ(country, std::optional<std::string>("DE"));
}

TEST_F(AnsweringHostTest, StartReportsComeFromTheLocaleUnlessGiven) {
    install(false);
    // The login and the prices start out different from what the report should leave, so the
    // checks below can tell that it changed them.
    network().m_bLogin = true;
    network().receiveInappPrice("1.99|9.99");
    host_->reportStart(std::nullopt, std::nullopt, "ko_KR.UTF-8");
    EXPECT_EQ(network().m_iLanguage, 1);
    // `countryForLocale` gives "KR" for this locale, but the game's nation is in lower case.
    EXPECT_EQ(network().m_strNation, "kr");
    EXPECT_EQ(network().m_strVersionName, "1.0.0");
    EXPECT_FALSE(network().m_bLogin);
    // The earlier text held two prices divided by a bar, at index 0 and 1; the report replaces
    // both with a plain label.
    EXPECT_EQ(network().getInappPrice(0), "BUY");
    EXPECT_EQ(network().getInappPrice(1), "BUY");

    // Given on the command line (and reported by the runner): left alone.
    network().m_iLanguage = 2;
    network().loadNation("fr");
    // The Thai locale would give language 11 and another nation, so finding 2 and "fr" afterwards
    // shows that the locale was not used.
    host_->reportStart(2, std::string("fr"), "th_TH.UTF-8");
    EXPECT_EQ(network().m_iLanguage, 2);
    EXPECT_EQ(network().m_strNation, "fr");
}

TEST(XdgOpenTest, TheAddressReachesTheLauncherAsOneArgumentWithoutAShell) {
    // A stand-in `xdg-open` on the PATH records its arguments instead of starting a browser.
    const fs::path dir = fs::temp_directory_path() / ("xdg_open_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path record = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // Writes the argument count and the first argument on two lines, to a temporary name that
        // is then moved into place. The wait below looks for the final name, so it cannot find a
        // half-written record.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '" << record.string()
               << ".tmp' '" << record.string() << "'\n";
    }
    // Without the execute permission the search through the PATH would not run this script.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied before the change, as `setenv` may invalidate the pointer that `getenv` returned.
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

    // Full of characters a shell would act on: it would split the text at '&', ';' and '|', expand
    // `$IFS` and run the part in backquotes. Arriving unchanged shows that no shell read it.
    const std::string url = "https://example.com/a?b=1&c=2;touch$IFS/tmp/x|`id`";
    LinkOpener open = xdgOpenLinkOpener();
    open(url);
    // The launcher runs on its own after `open` returns, so the record is waited for: 6000 rounds
    // of 10 ms, at most about a minute.
    for (int i = 0; i < 6000 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", savedPath.c_str(), 1);
    std::ifstream in(record);
    std::string count;
    std::string argument;
    std::getline(in, count);
    std::getline(in, argument);
    // A count of 1 shows that the address was not split and that no extra option was passed along
    // with it.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    open("https://example.com/second");  // also collects the finished first launcher
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace desktop
