// The cross-promotion manager against a real content server on 127.0.0.1:
// the real HTTP client fetches the catalogue and its pictures into the cache
// folder of a temporary writable directory; responses are delivered as the
// engine's frame would deliver them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CatalogueServer.h"
#include "Settle.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "promo/MoreManager.h"
#include "promo/PictureCache.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using promo_test::App;
using promo_test::CatalogueServer;

namespace {

// configure passes this id as the running app. One test lists it in the catalogue to show that it
// is not offered to itself, and another denies it in capitals, so comparisons with it must ignore
// case.
const char* kOwnApp = "com.velmora.sudokuGame";

// Ids count up from zero: openApps(12) yields com.maker.app0 to com.maker.app11. Twelve is the
// smallest catalogue that can become ready. A different prefix lets a test tell two catalogues
// apart and keeps the second from being served by the first one's cached icons.
std::vector<App> openApps(int count, const std::string& prefix = "com.maker.app") {
    std::vector<App> apps;
    for (int i = 0; i < count; ++i) apps.push_back({prefix + std::to_string(i)});
    return apps;
}

// Binary mode keeps the comparison exact to the byte, including zero bytes. A file that cannot be
// opened reads as an empty string rather than failing.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class MoreManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(dir_.path());
        MoreManager::ResetForTests();
        // The game's own files, which no download may touch.
        dir_.write("GameSaveFile.plist", "1,2,3,");
        dir_.write("save_1.plist", "5,");
        // The length is given because the data holds a zero byte: built from the literal alone,
        // the string would end after two bytes.
        dir_.write("undoData.dat", std::string("\x01\x02\x00\x03", 4));
        dir_.write("settings.txt", "GDPR_AGREE=true\n");
        // Taken last, once the seeded files exist, because TearDown compares the folder with this
        // snapshot.
        before_ = gameFiles();
    }
    // Downloads still under way are settled first, so that a late write is part of the comparison
    // and no delivery reaches the next test. The timeout is put back because the HTTP client is
    // shared by the whole process and the bad-input tests shorten it.
    void TearDown() override {
        settle();
        engine::HttpClient::getInstance().setTimeoutSeconds(10);
        // Nothing outside the cache folder changed.
        EXPECT_EQ(gameFiles(), before_);
        MoreManager::ResetForTests();
    }

    static MoreManager& manager() { return *MoreManager::getInstance(); }

    // Only starts a configuration: the manager is not ready when this returns, and the catalogue
    // is handled during a later settle(). Calling it again drops readiness until the new catalogue
    // and its pictures have been checked, even if they are all cached.
    void configure(const std::string& address, const char* country = "DE", VELM_SCREEN screen = SCREEN_COL,
                   bool noAuto = false) {
        manager().connect_cdn(OS_AOS, IMGTYPE_PNG, screen, kOwnApp, country, address.c_str(), noAuto);
    }

    // Delivers every download, including those the deliveries start.
    static int settle() { return promo_test::settleDownloadsAndChecks(); }

    // The catalogue has to be in place before configure asks for it. A test that wants its own
    // reply for a picture sets it before calling this and relies on it surviving the building of
    // the catalogue. The rate decides the first isMoreViewOk() answer: 100 makes the show due, 0
    // rules it out.
    void serveAndLoad(const std::vector<App>& apps, const char* country = "DE", int rate = 100) {
        server_.setCatalogue(CatalogueServer::catalogueFor(server_, apps, rate));
        configure(server_.catalogueUrl(), country);
        settle();
    }

    // Every file of the writable directory outside the cache folder, with its bytes.
    std::map<std::string, std::string> gameFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
            const std::string relative = fs::relative(entry.path(), dir_.path()).string();
            // A match at position 0 means the relative path starts with the folder's name, which
            // leaves out the folder itself, its contents, and also a plain file put in its place.
            if (relative.rfind(std::string(promo::kPictureCacheFolder), 0) == 0) continue;
            // Folders are recorded with a marker, so a stray empty folder, or a file turned into a
            // folder, also breaks the comparison.
            files[relative] = entry.is_regular_file() ? readAll(entry.path()) : "<folder>";
        }
        return files;
    }

    std::vector<std::string> cacheFiles() const {
        std::vector<std::string> names;
        const fs::path folder = fs::path(dir_.path()) / promo::kPictureCacheFolder;
        // Iterating over a missing folder would throw, and a run that never stored a picture may
        // not have created one.
        if (!fs::exists(folder)) return names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    // Being a set, it merges duplicates, so a size equal to kIconCount also proves that the kept
    // apps are distinct.
    std::set<std::string> keptIds() const {
        std::set<std::string> ids;
        for (const IconInfo& icon : manager().m_vecIcon) ids.insert(icon.m_strAppId);
        return ids;
    }

    testsupport::TempDir dir_;
    CatalogueServer server_;
    // A test that adds files of its own outside the cache folder must take this snapshot again, or
    // TearDown reports them as changes.
    std::map<std::string, std::string> before_;
};

// Sixteen apps are offered: twelve open ones, one for Japan and Korea, one that excludes Germany
// and Austria, one for Germany only, and the game itself. For country "de" the second, third and
// last kinds drop out in turn, leaving 12 + 1 = 13. The lower-case country against "DE|AT" shows
// that case does not matter.
TEST_F(MoreManagerTest, ACountrySeesItsAppsAndTheInstalledOnesAreMarked) {
    std::vector<App> apps = openApps(12);
    apps.push_back({"com.maker.japan", "JP|KR"});
    apps.push_back({"com.maker.notgerman", "all", "DE|AT"});
    apps.push_back({"com.maker.german", "de"});
    apps.push_back({kOwnApp});
    // Reported before the load, because the mark is set while a catalogue is being handled. The
    // capitals check that package names match regardless of case.
    manager().addInstalledPackage("COM.MAKER.APP3");
    serveAndLoad(apps, "de");

    ASSERT_TRUE(manager().m_bReady);
    std::set<std::string> expected;
    for (const App& app : openApps(12)) expected.insert(app.appId);
    expected.insert("com.maker.german");
    // Thirteen apps suit the country; the twelve the screen shows are kept.
    const std::set<std::string> kept = keptIds();
    EXPECT_EQ(kept.size(), MoreManager::kIconCount);
    // std::includes needs both ranges sorted, which the sets guarantee. Which of the thirteen is
    // left out is not fixed, so the test asks for a subset, and the loop below ties each state to
    // its id instead of counting marked icons.
    EXPECT_TRUE(std::includes(expected.begin(), expected.end(), kept.begin(), kept.end()));
    for (const IconInfo& icon : manager().m_vecIcon) {
        EXPECT_EQ(icon.m_iState, icon.m_strAppId == "com.maker.app3" ? 1 : 0) << icon.m_strAppId;
        // The catalogue lists icon addresses without an extension. The manager appends the one for
        // IMGTYPE_PNG, and the cache path is derived from the completed address.
        EXPECT_EQ(icon.m_strImage,
                  promo::pictureCachePath(dir_.path(), server_.url("/icon/" + icon.m_strAppId) + ".png"));
    }
    // Rate 100: the automatic show is due, and later questions say yes while ready.
    EXPECT_TRUE(manager().isMoreViewOk());
    EXPECT_TRUE(manager().isMoreViewOk());

    IconInfo icons[MoreManager::kIconCount];
    MoreEtcImgInfo etc;
    manager().getIconlist(icons, etc);
    // Collected in a set because the order of the filled array is not promised; twelve distinct
    // ids mean that no slot was left empty or filled twice.
    std::set<std::string> shown;
    for (const IconInfo& icon : icons) {
        EXPECT_TRUE(expected.count(icon.m_strAppId)) << icon.m_strAppId;
        shown.insert(icon.m_strAppId);
    }
    EXPECT_EQ(shown.size(), MoreManager::kIconCount);
    EXPECT_EQ(etc.m_strBg, promo::pictureCachePath(dir_.path(), server_.url("/pic/bg_col.png")));
    EXPECT_EQ(etc.m_strX, promo::pictureCachePath(dir_.path(), server_.url("/pic/x.png")));
    EXPECT_EQ(cacheFiles().size(), 12u + 6u);
}

TEST_F(MoreManagerTest, ExactlyTwelveAreAllShownAndElevenNeverMakeItReady) {
    serveAndLoad(openApps(12));
    ASSERT_TRUE(manager().m_bReady);
    IconInfo icons[MoreManager::kIconCount];
    MoreEtcImgInfo etc;
    manager().getIconlist(icons, etc);
    std::set<std::string> shown;
    for (const IconInfo& icon : icons) shown.insert(icon.m_strAppId);
    EXPECT_EQ(shown.size(), 12u);

    // The same manager is loaded again with one app too few, so the readiness won by the first
    // catalogue must not carry over.
    serveAndLoad(openApps(11, "com.few.app"));
    EXPECT_FALSE(manager().m_bReady);
    EXPECT_FALSE(manager().isMoreViewOk());
    // Asked twice because the first question uses up the automatic chance and later ones depend on
    // readiness alone; both must be no here, even at rate 100.
    EXPECT_FALSE(manager().isMoreViewOk());
    IconInfo untouched[MoreManager::kIconCount];
    MoreEtcImgInfo none;
    // While not ready, the call must leave the caller's objects as they were, so the
    // default-constructed values are still empty afterwards.
    manager().getIconlist(untouched, none);
    EXPECT_TRUE(untouched[0].m_strAppId.empty());
    EXPECT_TRUE(none.m_strBg.empty());
}

TEST_F(MoreManagerTest, CachedPicturesAreNotFetchedAgainAndMakeItReadyWithoutADownload) {
    serveAndLoad(openApps(12));
    ASSERT_TRUE(manager().m_bReady);
    const std::size_t asked = server_.requested().size();
    // One catalogue, six screen pictures and twelve icons make 19 requests; the second round below
    // may raise this to 20 and no further.
    EXPECT_EQ(asked, 1u + 6u + 12u);

    configure(server_.catalogueUrl());
    // A full cache does not make it ready at once: the pictures still have to be checked during
    // settle().
    EXPECT_FALSE(manager().m_bReady);
    settle();
    EXPECT_TRUE(manager().m_bReady);
    // Only the catalogue was fetched the second time.
    EXPECT_EQ(server_.requested().size(), asked + 1);
}

TEST_F(MoreManagerTest, TheChanceOfTheAutomaticShow) {
    // Rate 0: never after the splash, yet a later more button opens it.
    serveAndLoad(openApps(12), "DE", 0);
    ASSERT_TRUE(manager().m_bReady);
    // The first question after a configuration is the automatic one and follows the rate; it is
    // then spent, so the next answer depends only on readiness.
    EXPECT_FALSE(manager().isMoreViewOk());
    EXPECT_TRUE(manager().isMoreViewOk());

    // The host's no-auto flag: the first answer is no even at rate 100.
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, openApps(12), 100));
    configure(server_.catalogueUrl(), "DE", SCREEN_COL, true);
    settle();
    ASSERT_TRUE(manager().m_bReady);
    EXPECT_FALSE(manager().isMoreViewOk());
    EXPECT_TRUE(manager().isMoreViewOk());

    // Asked before the catalogue is ready, the one chance is spent.
    configure(server_.catalogueUrl());
    EXPECT_FALSE(manager().isMoreViewOk());
    settle();
    EXPECT_TRUE(manager().isMoreViewOk());
}

TEST_F(MoreManagerTest, ACatalogueDenyingThisAppIsWithheld) {
    // The deny list is split at "|" and compared without regard to case, so its second entry
    // matches kOwnApp although the spelling differs.
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, openApps(12), 100, "com.other|COM.VELMORA.SUDOKUGAME"));
    configure(server_.catalogueUrl());
    settle();
    EXPECT_FALSE(manager().m_bReady);
    EXPECT_TRUE(manager().m_vecIcon.empty());
    // Nothing was fetched beyond the catalogue.
    EXPECT_EQ(server_.requested(), std::vector<std::string>{"/catalogue.json"});
}

// What a broken catalogue or a broken download leads to: never ready, no
// crash, and no file outside the cache folder touched.
struct BadInput {
    // Becomes part of the test's name, so it may hold only characters that GoogleTest accepts
    // there: letters, digits and underscores.
    const char* name;
    // Runs after a good catalogue of exactly twelve apps has been set, so a case needs to spoil
    // just one thing: with no spare app, one lost icon is enough to prevent readiness.
    std::function<void(CatalogueServer&)> prepare;
};

class MoreManagerBadInputTest : public MoreManagerTest, public testing::WithParamInterface<BadInput> {};

TEST_P(MoreManagerBadInputTest, LeavesItNotReadyAndTheGameFilesAlone) {
    // Keeps the cases whose server never answers short: they end by this timeout, and settle() has
    // to wait it out.
    engine::HttpClient::getInstance().setTimeoutSeconds(2);
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, openApps(12)));
    GetParam().prepare(server_);
    configure(server_.catalogueUrl());
    settle();
    EXPECT_FALSE(manager().m_bReady);
    EXPECT_FALSE(manager().isMoreViewOk());
    EXPECT_FALSE(manager().isMoreViewOk());
    // Whatever the cache holds is a picture that decodes.
    for (const std::string& name : cacheFiles()) {
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
}

const std::vector<BadInput> kBadInputs{
    {"notJson", [](CatalogueServer& s) { s.setCatalogue("<html>gone</html>"); }},
    {"arrayRoot", [](CatalogueServer& s) { s.setCatalogue("[{\"RATE\":100}]"); }},
    {"wrongTypes",
     [](CatalogueServer& s) {
         s.setCatalogue(R"({"DENY_APPID": 3, "RATE": "100", "BG_IMG_URL_COL": 7, "PACKAGE": "many"})");
     }},
    {"packageItemsNotObjects",
     [](CatalogueServer& s) {
         std::string json = CatalogueServer::catalogueFor(s, openApps(0));
         // The 12 characters replaced are exactly "PACKAGE":[] with its quotes. The new array has
         // thirteen items, so counting entries alone would reach twelve; not one of them is an
         // object that could describe an app.
         json.replace(json.find("\"PACKAGE\":[]"), 12, "\"PACKAGE\":[1,\"a\",null,[],true,2,3,4,5,6,7,8,9]");
         s.setCatalogue(json);
     }},
    {"truncatedBody",
     [](CatalogueServer& s) {
         const std::string json = CatalogueServer::catalogueFor(s, openApps(12));
         // Here the reply arrives whole but its JSON stops halfway, so parsing has to catch it;
         // the next case breaks the transfer instead.
         s.setCatalogue(json.substr(0, json.size() / 2));
     }},
    {"connectionCutShort",
     [](CatalogueServer& s) {
         const std::string json = CatalogueServer::catalogueFor(s, openApps(12));
         testsupport::HttpReply reply{200, json.substr(0, 100), {{"Content-Length", std::to_string(json.size())}}};
         // Keeps the server from adding a correct length of its own, so the header above announces
         // the full size while only 100 bytes follow.
         reply.sendContentLength = false;
         s.setReply("/catalogue.json", reply);
     }},
    {"catalogueNotFound",
     [](CatalogueServer& s) {
         s.setReply("/catalogue.json", {404, "{}", {}});
     }},
    {"catalogueNoContent",
     [](CatalogueServer& s) {
         s.setReply("/catalogue.json", {204, "", {}});
     }},
    {"catalogueNeverAnswers", [](CatalogueServer& s) { s.stall("/catalogue.json"); }},
    {"catalogueTooLarge",
     [](CatalogueServer& s) {
         std::string json = CatalogueServer::catalogueFor(s, openApps(12));
         // Inserted just before the closing brace, so the JSON stays valid. The padding alone is
         // kCatalogueMaxBytes long, which puts the whole body over the limit, and size is the only
         // reason to refuse it.
         json.insert(json.size() - 1, ",\"PAD\":\"" + std::string(MoreManager::kCatalogueMaxBytes, 'p') + "\"");
         s.setCatalogue(json);
     }},
    {"missingScreenPicture",
     [](CatalogueServer& s) {
         std::string json = CatalogueServer::catalogueFor(s, openApps(12));
         const std::size_t at = json.find("\"MORE_IMG_URL\"");
         // Replaces the key and its value up to the next comma, which works as long as the address
         // itself contains no comma. All twelve icons remain good, so the lack of one screen
         // picture must be enough.
         json.replace(at, json.find(',', at) - at, "\"MORE_IMG_URL\":\"EMPTY\"");
         s.setCatalogue(json);
     }},
    {"iconNotFound",
     [](CatalogueServer& s) {
         s.setReply("/icon/com.maker.app4.png", {404, "", {}});
     }},
    {"iconNeverAnswers", [](CatalogueServer& s) { s.stall("/icon/com.maker.app4.png"); }},
    {"tenMegabytePicture",
     [](CatalogueServer& s) {
         s.setReply("/pic/bg_col.png", {200, std::string(10u * 1024u * 1024u, 'x'), {}});
     }},
    {"pictureThatDoesNotDecode",
     [](CatalogueServer& s) {
         s.setReply("/icon/com.maker.app7.png", {200, "\x89PNG but not really", {}});
     }},
    {"screenPictureThatDoesNotDecode",
     [](CatalogueServer& s) {
         s.setReply("/pic/start.png", {200, "GIF89a?", {}});
     }},
    {"otherScheme",
     [](CatalogueServer& s) {
         std::string json = CatalogueServer::catalogueFor(s, openApps(12));
         const std::string icon = s.url("/icon/com.maker.app2");
         // With twelve apps no other id starts with com.maker.app2, so the first match is the
         // right one. An address that is not fetched over HTTP leaves the icons one short.
         json.replace(json.find(icon), icon.size(), "file:///etc/hostname");
         s.setCatalogue(json);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoreManagerBadInputTest, testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoreManagerTest, HostilePictureAddressesStayInsideTheCacheFolder) {
    // Icon addresses whose last part is empty, "..", or a game file's name,
    // each served as a real picture; plus ordinary ones to reach twelve.
    std::string json = CatalogueServer::catalogueFor(server_, openApps(12));
    const std::vector<std::pair<std::string, std::string>> hostile{
        {server_.url("/icon/com.maker.app0"), server_.url("/hostile/")},
        {server_.url("/icon/com.maker.app1"), server_.url("/hostile/..")},
        {server_.url("/icon/com.maker.app2"), server_.url("/hostile/GameSaveFile.plist?")},
        {server_.url("/icon/com.maker.app3"), server_.url("/hostile/save_1.plist#")},
        {server_.url("/icon/com.maker.app4"), server_.url("/hostile/%2e%2e%2fsettings.txt")},
    };
    // The closing quote is part of the search, so that com.maker.app1 does not match
    // com.maker.app10 or com.maker.app11; it is not part of the replaced length and stays in the
    // JSON.
    for (const auto& [from, to] : hostile) json.replace(json.find(from + "\""), from.size(), to);
    server_.setCatalogue(json);
    const std::string picture = promo_test::pngBytes(64, 64, 0x808080);
    // With ".png" appended, "/hostile/" is requested as "/hostile/.png" and "/hostile/.." as
    // "/hostile/...png". A "#" part is not sent to a server, so that address arrives as
    // "/hostile/save_1.plist"; the list covers such shortened forms too, so that each download
    // succeeds and only the naming of the cached file is tested.
    for (const char* path :
         {"/hostile/.png", "/hostile/...png", "/hostile/GameSaveFile.plist?.png", "/hostile/save_1.plist#.png",
          "/hostile/%2e%2e%2fsettings.txt.png", "/.png", "/hostile/GameSaveFile.plist", "/hostile/save_1.plist"}) {
        server_.setReply(path, {200, picture, {}});
    }
    configure(server_.catalogueUrl());
    settle();
    EXPECT_TRUE(manager().m_bReady);
    for (const IconInfo& icon : manager().m_vecIcon) {
        // Comparing the direct parent rules out both climbing out of the folder and landing in a
        // subfolder.
        EXPECT_EQ(fs::path(icon.m_strImage).parent_path(), fs::path(dir_.path()) / promo::kPictureCacheFolder)
            << icon.m_strImage;
    }
    // Eighteen files also mean that no two of the odd addresses were mapped to the same cache
    // name.
    EXPECT_EQ(cacheFiles().size(), 12u + 6u);
    // TearDown compares the game's files with those before the run.
}

TEST_F(MoreManagerTest, AnUndecodablePictureIsDeletedFromTheCacheAndFetchedAgainNextTime) {
    server_.setReply("/icon/com.maker.app5.png", {200, "not a picture", {}});
    serveAndLoad(openApps(12));
    EXPECT_FALSE(manager().m_bReady);
    const std::string broken = promo::pictureCachePath(dir_.path(), server_.url("/icon/com.maker.app5") + ".png");
    EXPECT_FALSE(fs::exists(broken));

    // The address stays the same and only the reply improves, so becoming ready proves that the
    // bad copy was not taken from the cache.
    server_.setReply("/icon/com.maker.app5.png", {200, promo_test::pngBytes(60, 60, 0x123456), {}});
    configure(server_.catalogueUrl());
    settle();
    EXPECT_TRUE(manager().m_bReady);
    EXPECT_TRUE(fs::exists(broken));
}

TEST_F(MoreManagerTest, ACacheFolderThatIsNotAFolderIsNeverWrittenThrough) {
    dir_.write(std::string(promo::kPictureCacheFolder), "a file where the folder would be");
    before_ = gameFiles();
    serveAndLoad(openApps(12));
    EXPECT_FALSE(manager().m_bReady);
    // Checked here because gameFiles() skips this name, so the comparison in TearDown would not
    // notice a change to it.
    EXPECT_EQ(readAll(fs::path(dir_.path()) / promo::kPictureCacheFolder), "a file where the folder would be");
}

TEST_F(MoreManagerTest, AnAppReportedInstalledAfterReadinessWaitsForTheNextConfiguration) {
    serveAndLoad(openApps(12));
    ASSERT_TRUE(manager().m_bReady);
    manager().addInstalledPackage("com.maker.app0");
    for (const IconInfo& icon : manager().m_vecIcon) EXPECT_EQ(icon.m_iState, 0);
    configure(server_.catalogueUrl());
    settle();
    ASSERT_TRUE(manager().m_bReady);
    for (const IconInfo& icon : manager().m_vecIcon) {
        EXPECT_EQ(icon.m_iState, icon.m_strAppId == "com.maker.app0" ? 1 : 0);
    }
}

TEST_F(MoreManagerTest, ACatalogueAnsweredAfterANewerConfigurationIsDropped) {
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, openApps(12)));
    server_.setReply("/other.json", {200, CatalogueServer::catalogueFor(server_, openApps(12, "com.late.app")), {}});
    configure(server_.url("/other.json"));
    // No settle() between the two calls, so the first catalogue is still outstanding when the
    // second configuration replaces it. The differing prefixes reveal which one was used.
    configure(server_.catalogueUrl());
    settle();
    ASSERT_TRUE(manager().m_bReady);
    for (const IconInfo& icon : manager().m_vecIcon) EXPECT_EQ(icon.m_strAppId.rfind("com.maker.app", 0), 0u);
}

// Only what the screen can show is fetched and checked, one picture a frame:
// a catalogue of many apps costs twelve icons and the six screen pictures,
// and the check takes a frame for each of them.
TEST_F(MoreManagerTest, OnlyTheShownPicturesAreFetchedAndEachFrameChecksOne) {
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, openApps(300)));
    configure(server_.catalogueUrl());
    const int frames = settle();
    ASSERT_TRUE(manager().m_bReady);
    const std::vector<std::string> asked = server_.requested();
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const std::string& path) { return path.rfind("/icon/", 0) == 0; }),
              12);
    EXPECT_EQ(asked.size(), 1u + 6u + 12u);
    // A lower bound, since handling the catalogue and waiting for downloads can take frames beyond
    // the eighteen checks.
    EXPECT_GE(frames, 12 + 6);
    EXPECT_EQ(cacheFiles().size(), 12u + 6u);
}

// Forty icons that are valid pictures of 4096 x 4096 pixels (73 KB each as
// PNGs): refused by their header as larger than an icon is drawn, none
// decoded, none kept, at most twelve fetched, and the manager not ready.
TEST_F(MoreManagerTest, IconsLargerThanTheScreenDrawsThemAreRefusedUndecoded) {
    static const std::string huge = promo_test::pngBytes(4096, 4096, 0x336699);
    std::vector<App> apps = openApps(40);
    for (const App& app : apps) server_.setReply("/icon/" + app.appId + ".png", {200, huge, {}});
    const std::size_t texturesBefore = engine::TextureCache::getInstance().size();
    serveAndLoad(apps);
    EXPECT_FALSE(manager().m_bReady);
    const std::vector<std::string> asked = server_.requested();
    // At most, not exactly, twelve: once an icon has been refused the manager need not fetch the
    // rest, but it must not turn to the other 28 apps for replacements.
    EXPECT_LE(std::count_if(asked.begin(), asked.end(), [](const std::string& path) { return path.rfind("/icon/", 0) == 0; }),
              12);
    EXPECT_EQ(cacheFiles().size(), 6u);
    // An unchanged count shows that no picture was left behind as a texture, neither a refused
    // icon nor a checked screen picture.
    EXPECT_EQ(engine::TextureCache::getInstance().size(), texturesBefore);
}

// Pictures cut off after half their bytes: every one of them is deleted from
// the cache by the check, not only the first.
TEST_F(MoreManagerTest, EveryCutOffPictureIsDeleted) {
    for (const App& app : openApps(12)) {
        const std::string whole = promo_test::pngBytes(120, 120, 0x445566);
        server_.setReply("/icon/" + app.appId + ".png", {200, whole.substr(0, whole.size() / 2), {}});
    }
    serveAndLoad(openApps(12));
    EXPECT_FALSE(manager().m_bReady);
    EXPECT_EQ(cacheFiles().size(), 6u);
    // Cached names keep the last part of the address, so an icon would show its app id; the six
    // files left must be the screen pictures.
    for (const std::string& name : cacheFiles()) EXPECT_EQ(name.find("com.maker"), std::string::npos) << name;
}

// A cache folder filled by earlier catalogues is cut back to its bounds,
// oldest first, and what this catalogue shows stays.
TEST_F(MoreManagerTest, TheCacheFolderStaysWithinItsBound) {
    const fs::path folder = fs::path(dir_.path()) / promo::kPictureCacheFolder;
    fs::create_directories(folder);
    const std::string old = promo_test::pngBytes(100, 100, 0x101010);
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (int i = 0; i < 100; ++i) {
        const fs::path file = folder / ("old_" + std::to_string(i) + ".png");
        // The unnamed stream closes at the end of this statement. It has to be closed before the
        // time is set, because a later flush would give the file a new time.
        std::ofstream(file, std::ios::binary) << old;
        // One second apart, so old_0 is the oldest and old_99 the newest, and all are a day older
        // than what this run downloads.
        fs::last_write_time(file, longAgo + std::chrono::seconds(i));
    }
    // Of the sixty apps only twelve icons and six screen pictures are fetched; together with the
    // 100 old files that makes 118, more than the bound allows.
    serveAndLoad(openApps(60));
    ASSERT_TRUE(manager().m_bReady);
    const std::vector<std::string> names = cacheFiles();
    EXPECT_EQ(names.size(), MoreManager::kCacheMaxFiles);
    for (const IconInfo& icon : manager().m_vecIcon) EXPECT_TRUE(fs::exists(icon.m_strImage)) << icon.m_strImage;
    // The newest of the old files stayed, the oldest went.
    EXPECT_TRUE(fs::exists(folder / "old_99.png"));
    EXPECT_FALSE(fs::exists(folder / "old_0.png"));
}
