#pragma once
// The cross-promotion manager: configured by the host with the catalogue's
// address, platform, country and this app's identifier, it fetches the
// catalogue, keeps the apps this device may show, downloads their pictures
// into a cache folder of the writable directory, checks that every picture
// decodes, marks the apps the host reports as installed, and then is ready.
// Everything runs on the main thread; downloads are delivered there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "promo/Catalogue.h"
#include "promo/MoreTypes.h"

namespace engine {
struct HttpResponse;
}

// The six screen pictures, in the order of promo::EtcIndex.
extern std::array<EtcInfo, promo::kEtcCount> g_etcInfo;

class MoreManager : public engine::Ref {
public:
    // The icons the screen shows; only these (chosen when the catalogue
    // arrives) and the six screen pictures are fetched, checked and kept.
    static constexpr std::size_t kIconCount = 12;
    // Downloads are outside input: the catalogue and each picture have a size limit.
    static constexpr std::size_t kCatalogueMaxBytes = 1024u * 1024u;
    static constexpr std::size_t kPictureMaxBytes = 2u * 1024u * 1024u;
    // A picture larger than its screen draws it does not decode: an icon sits
    // in a 140 x 150 frame, the background fills 480 x 800.
    static constexpr std::int64_t kIconMaxSide = 512;
    static constexpr std::int64_t kScreenPictureMaxSide = 1024;
    // The cache folder holds what two catalogues can show; older files go first.
    static constexpr std::size_t kCacheMaxFiles = 2 * (kIconCount + promo::kEtcCount);
    static constexpr std::uintmax_t kCacheMaxBytes = 48u * 1024u * 1024u;

    static MoreManager* getInstance();
    static MoreManager* m_Instance;

    MoreManager() = default;
    ~MoreManager() override = default;

    // Starts from scratch with a new configuration and sends for the catalogue.
    void connect_cdn(VELM_OS os, VELM_IMGTYPE imageType, VELM_SCREEN screen, const char* appId, const char* country,
                     const char* address, bool noAuto);
    // Whether a caller should open the screen now: the first question after a
    // configuration by chance, later ones whenever the catalogue is ready.
    bool isMoreViewOk();
    // Twelve icons in random order and the six screen pictures; nothing when not ready.
    void getIconlist(IconInfo (&icons)[kIconCount], MoreEtcImgInfo& etc);
    // An installed app's store identifier, reported by the host.
    void addInstalledPackage(const std::string& appId);

    void setMoreJson(const std::string& text);
    static void parse(std::vector<std::string>& out, const std::string& text, char separator);
    void setEtcProc(char index);
    // Once every picture is on disk: starts checking that each decodes, one
    // picture a frame (so no frame waits on more than one small decode); the
    // manager is ready after the last one when all did.
    void package_install_check();
    // Whether a check started by package_install_check() is still going on.
    bool isCheckingPictures() const { return m_bChecking; }

    // Tests only: the next getInstance() is a new manager, as in a fresh
    // process (no configuration, no installed apps, no screen pictures).
    // Requests still in flight keep the old one alive until they finish.
    static void ResetForTests();

    VELM_OS m_eOs = OS_AOS;
    VELM_SCREEN m_eScreen = SCREEN_COL;
    std::int16_t m_iRate = promo::kDefaultRate;
    bool m_bReady = false;
    bool m_bFirstCheck = true;
    bool m_bNoAuto = false;
    std::int16_t m_iIconLoaded = 0;
    std::int16_t m_iEtcLoaded = 0;
    std::string m_strImgExt;
    std::string m_strAppId;
    std::string m_strCountry;
    std::vector<IconInfo> m_vecIcon;
    std::vector<std::string> m_vecInstalled;

private:
    void onCatalogue(const engine::HttpResponse& response, unsigned configuration);
    void onIcon(const engine::HttpResponse& response, const std::string& address);
    void onEtc(const engine::HttpResponse& response, const std::string& address);
    // Writes a downloaded picture into its cache file; the file path, empty on failure.
    // A body whose header is no picture of at most maxSide a side is not written.
    std::string storePicture(const std::string& address, const engine::HttpResponse& response,
                             std::int64_t maxSide) const;
    // The cache file's path when it holds a picture already; empty otherwise.
    std::string cachedPicture(const std::string& address) const;
    // Whether the engine can make a picture of at most maxSide a side from the
    // cached file; when it cannot, the file is deleted (only ever a file of the
    // cache folder). Nothing is kept in the texture cache.
    bool keepIfDecodes(const std::string& path, std::int64_t maxSide) const;
    // Deletes the oldest files of the cache folder beyond its bounds, never one
    // this configuration uses.
    void trimCache() const;
    // One picture of the check under way; the readiness rules after the last.
    void checkNextPicture();
    void finishCheck();
    void stopCheck();

    struct PictureCheck {
        bool icon;          // an icon of m_vecIcon, else a screen picture of g_etcInfo
        std::size_t index;  // in that table
    };
    std::vector<PictureCheck> m_checks;
    std::size_t m_nextCheck = 0;
    bool m_bChecking = false;
    bool m_bCheckFailed = false;

    // Counts configurations, so a catalogue that arrives after a newer one was asked for is dropped.
    unsigned m_uConfiguration = 0;
};
