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
    // The icons the screen shows.
    static constexpr std::size_t kIconCount = 12;
    // Downloads are outside input: the catalogue and each picture have a size limit.
    static constexpr std::size_t kCatalogueMaxBytes = 1024u * 1024u;
    static constexpr std::size_t kPictureMaxBytes = 4u * 1024u * 1024u;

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
    void package_install_check();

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
    std::string storePicture(const std::string& address, const engine::HttpResponse& response) const;
    // The cache file's path when it holds a picture already; empty otherwise.
    std::string cachedPicture(const std::string& address) const;
    // Whether the engine can make a sprite from the cached file; when it cannot,
    // the file is deleted (only ever a file of the cache folder).
    bool keepIfDecodes(const std::string& path) const;

    // Counts configurations, so a catalogue that arrives after a newer one was asked for is dropped.
    unsigned m_uConfiguration = 0;
};
