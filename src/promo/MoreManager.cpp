/*
 * Downloads the catalogue of promoted apps, gathers the pictures it names and reports ready only
 * once all of them decode. connect_cdn resets the state and requests the catalogue; setMoreJson
 * fills g_etcInfo and m_vecIcon and requests what the cache lacks; onIcon and onEtc store the
 * answers and count them. With both counts full, package_install_check has the scheduler call
 * checkNextPicture picture by picture, and finishCheck then sets m_bReady, which isMoreViewOk and
 * getIconlist rely on. An icon's m_iState means "on disk" until finishCheck and "app installed"
 * after it.
 */
#include "promo/MoreManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Singleton.h"
#include "engine/Image.h"
#include "promo/IconChoice.h"
#include "promo/PictureCache.h"

namespace fs = std::filesystem;

// Indexed by EtcIndex. m_strImage holds in turn the address without extension, the full address
// and the path on disk; m_iState is 1 once it is a path.
std::array<EtcInfo, promo::kEtcCount> g_etcInfo{};

MoreManager* MoreManager::m_Instance = nullptr;

namespace {

bool succeededWith200(const engine::HttpResponse& response) { return response.succeeded && response.status == 200; }

int drawNumber() { return std::rand(); }

void seedFromClock() { std::srand(static_cast<unsigned>(engine::Clock::now())); }

std::string writableDir() { return engine::FileUtils::getInstance().getWritablePath(); }

constexpr const char* kCheckKey = "more-picture-check";

engine::Scheduler& scheduler() { return *engine::Director::getInstance()->getScheduler(); }

// The cache folder, created when missing; empty when it is not a real folder
// (a file or a link in its place is never written through).
std::string usableCacheFolder() {
    const std::string folder = promo::pictureCacheFolder(writableDir());
    const fs::path path(folder);
    std::error_code ec;
    // symlink_status does not follow links, so a link counts as existing here and then fails the
    // folder test below. That test also catches a failed creation.
    if (!fs::exists(fs::symlink_status(path, ec))) fs::create_directory(path, ec);
    if (!fs::is_directory(fs::symlink_status(path, ec))) return {};
    return folder;
}

}  // namespace

MoreManager* MoreManager::getInstance() {
    m_Instance = engine::Singleton<MoreManager>::get([] { return new MoreManager(); });
    return m_Instance;
}

void MoreManager::ResetForTests() {
    // The scheduled check holds a reference to the manager and would keep the old object alive, so
    // it is stopped before the singleton is dropped.
    if (m_Instance != nullptr) m_Instance->stopCheck();
    engine::Singleton<MoreManager>::reset();
    m_Instance = nullptr;
    g_etcInfo.fill({});
}

void MoreManager::connect_cdn(VELM_OS os, VELM_IMGTYPE imageType, VELM_SCREEN screen, const char* appId,
                              const char* country, const char* address, bool noAuto) {
    // Stopped before the lists are cleared, because the pending checks are indices into them.
    stopCheck();
    m_bNoAuto = noAuto;
    m_iRate = promo::kDefaultRate;
    m_bReady = false;
    m_bFirstCheck = true;
    m_iIconLoaded = 0;
    m_iEtcLoaded = 0;
    m_vecIcon.clear();
    g_etcInfo.fill({});
    m_eOs = os;
    m_eScreen = screen;
    m_strImgExt = imageType == IMGTYPE_WEBP ? ".webp" : ".png";
    m_strAppId = appId != nullptr ? appId : "";
    m_strCountry = country != nullptr ? country : "";

    // Numbers this configuration so that onCatalogue can drop an answer to an earlier one. It is
    // raised even when the address is empty, which makes a request still under way stale as well.
    const unsigned configuration = ++m_uConfiguration;
    if (address == nullptr || *address == '\0') return;
    engine::HttpClient::getInstance().get(
        address, kCatalogueMaxBytes,
        [self = engine::RefPtr<MoreManager>(this), configuration](const engine::HttpResponse& response) {
            self->onCatalogue(response, configuration);
        },
        "more-catalogue");
}

void MoreManager::onCatalogue(const engine::HttpResponse& response, unsigned configuration) {
    if (configuration != m_uConfiguration || !succeededWith200(response)) return;
    // The text ends at the first zero byte. Without the cut, bytes after it would make
    // readCatalogue refuse the document, since it accepts nothing after the JSON.
    const auto zero = std::find(response.body.begin(), response.body.end(), std::uint8_t{0});
    setMoreJson(std::string(response.body.begin(), zero));
}

void MoreManager::parse(std::vector<std::string>& out, const std::string& text, char separator) {
    promo::splitPieces(out, text, separator);
}

// Fills the picture lists from the catalogue. An early return leaves m_bReady as it was, which
// after connect_cdn is false.
void MoreManager::setMoreJson(const std::string& text) {
    const auto catalogue = promo::readCatalogue(text, m_eOs, m_eScreen);
    if (!catalogue) return;
    if (promo::deniesApp(catalogue->denyAppIds, m_strAppId)) return;
    m_iRate = catalogue->rate;

    for (std::size_t i = 0; i < promo::kEtcCount; ++i) {
        g_etcInfo[i].m_strImage = catalogue->etc[i];
        // One missing screen picture ends the setup. If index 4 is missing, pictures 0 to 3 have
        // already been looked up or requested, but no icon is chosen and the manager does not
        // become ready.
        if (promo::isEmptyWord(catalogue->etc[i])) return;
        setEtcProc(static_cast<char>(i));
    }

    // These pointers refer to the local catalogue's items, which stay unchanged until the function
    // returns.
    std::vector<const promo::CatalogueItem*> kept;
    for (const promo::CatalogueItem& item : catalogue->items) {
        if (promo::keepItem(item, m_strAppId, m_strCountry)) kept.push_back(&item);
    }
    // Only the icons the screen can show are fetched and kept: twelve of the
    // kept apps at random, in catalogue order (the screen orders them again).
    seedFromClock();
    for (const std::size_t at : promo::shownChoice(kept.size(), kIconCount, drawNumber)) {
        const promo::CatalogueItem& item = *kept[at];
        const std::string address = item.imgUrl + m_strImgExt;
        if (std::string path = cachedPicture(address); !path.empty()) {
            // State 1 goes with a path on disk, state 0 with an address still to be fetched.
            m_vecIcon.push_back({1, std::move(path), item.appId});
        } else {
            m_vecIcon.push_back({0, address, item.appId});
        }
    }

    // Copies: a download answered at once must not see the loop's own record move.
    std::vector<std::string> toFetch;
    for (const IconInfo& icon : m_vecIcon) {
        if (icon.m_iState == 1) {
            ++m_iIconLoaded;
        } else {
            toFetch.push_back(icon.m_strImage);
        }
    }
    for (const std::string& address : toFetch) {
        engine::HttpClient::getInstance().get(
            address, kPictureMaxBytes,
            [self = engine::RefPtr<MoreManager>(this), address](const engine::HttpResponse& response) {
                self->onIcon(response, address);
            },
            "more-icon");
    }
    // With every icon cached, no onIcon call follows to start the check, so it is started here.
    // Twelve cached icons out of twelve pass; eleven out of eleven do not, since the screen needs
    // kIconCount of them. If screen pictures are still on their way, the call returns and onEtc
    // makes it again.
    if (m_iIconLoaded >= static_cast<int>(kIconCount) && m_iIconLoaded == static_cast<int>(m_vecIcon.size())) {
        package_install_check();
    }
}

void MoreManager::setEtcProc(char index) {
    // Going through unsigned char turns a negative index into 128 or more, which the range test
    // rejects.
    const auto at = static_cast<std::size_t>(static_cast<unsigned char>(index));
    if (at >= promo::kEtcCount) return;
    EtcInfo& entry = g_etcInfo[at];
    // Changes the stored address in place, so this must run only once per entry or the extension
    // would be added twice.
    entry.m_strImage += m_strImgExt;
    if (std::string path = cachedPicture(entry.m_strImage); !path.empty()) {
        ++m_iEtcLoaded;
        entry = {1, std::move(path)};
        return;
    }
    // A copy, because an answer given at once would let onEtc overwrite the entry while its
    // address is still needed.
    const std::string address = entry.m_strImage;
    engine::HttpClient::getInstance().get(
        address, kPictureMaxBytes,
        [self = engine::RefPtr<MoreManager>(this), address](const engine::HttpResponse& response) {
            self->onEtc(response, address);
        },
        "more-picture");
}

void MoreManager::onIcon(const engine::HttpResponse& response, const std::string& address) {
    if (!succeededWith200(response)) return;
    const std::string path = storePicture(address, response, kIconMaxSide);
    if (path.empty()) return;
    // Several icons may share one address, so all matches are updated and each is counted.
    // Afterwards they hold the path, so a second answer for the same address no longer matches and
    // the count does not rise twice.
    for (IconInfo& icon : m_vecIcon) {
        if (icon.m_strImage != address) continue;
        icon.m_strImage = path;
        icon.m_iState = 1;
        ++m_iIconLoaded;
    }
    // Trimmed after the update above, so the new path is already in the set of pictures in use.
    trimCache();
    if (m_iIconLoaded == static_cast<int>(m_vecIcon.size()) && m_iIconLoaded > 11) package_install_check();
}

void MoreManager::onEtc(const engine::HttpResponse& response, const std::string& address) {
    if (!succeededWith200(response)) return;
    const std::string path = storePicture(address, response, kScreenPictureMaxSide);
    if (path.empty()) return;
    for (EtcInfo& entry : g_etcInfo) {
        if (entry.m_strImage != address) continue;
        entry = {1, path};
        ++m_iEtcLoaded;
    }
    trimCache();
    // Icons and screen pictures arrive in no fixed order; whichever completes its count last gets
    // past the tests in package_install_check.
    if (m_iEtcLoaded == static_cast<int>(promo::kEtcCount)) package_install_check();
}

// Answers with the path only if it is a regular file that opens for reading, and with an empty
// text otherwise. The content is not looked at until checkNextPicture decodes it.
std::string MoreManager::cachedPicture(const std::string& address) const {
    const std::string path = promo::pictureCachePath(writableDir(), address);
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return {};
    std::ifstream in(path, std::ios::binary);
    return in ? path : std::string{};
}

std::string MoreManager::storePicture(const std::string& address, const engine::HttpResponse& response,
                                      std::int64_t maxSide) const {
    // A body that is no picture of a size the screen can show is not kept at all.
    if (!engine::Image::headerFits(response.body, maxSide)) return {};
    const std::string folder = usableCacheFolder();
    if (folder.empty()) return {};
    const std::string path = folder + promo::pictureCacheName(address);
    // Written beside and renamed into place, so a cut-off write never passes for a cached picture.
    const std::string part = path + ".part";
    {
        // The enclosing block closes the stream before the file is renamed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(response.body.data()),
                  static_cast<std::streamsize>(response.body.size()));
        // Flushing pushes out buffered bytes, so a failed write shows up here. Only the part file
        // is removed; a picture already stored under the final name stays.
        if (!out.flush()) {
            out.close();
            std::error_code ec;
            fs::remove(part, ec);
            return {};
        }
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return {};
    }
    // Drops an image loaded earlier from this path, so that the new file is read instead.
    engine::TextureCache::getInstance().removeImageForFile(path);
    return path;
}

void MoreManager::trimCache() const {
    std::set<std::string> inUse;
    for (const IconInfo& icon : m_vecIcon) inUse.insert(icon.m_strImage);
    // Entries not yet downloaded still hold addresses, so the set can mix those with paths.
    for (const EtcInfo& entry : g_etcInfo) inUse.insert(entry.m_strImage);
    promo::trimPictureCache(promo::pictureCacheFolder(writableDir()), inUse, kCacheMaxFiles, kCacheMaxBytes);
}

bool MoreManager::keepIfDecodes(const std::string& path, std::int64_t maxSide) const {
    if (engine::Image::loadFromFile(path, maxSide)) return true;
    // Only files of the cache folder are ever deleted.
    const std::string folder = promo::pictureCacheFolder(writableDir());
    // The path must begin with the folder and have no further '/', so a file directly inside
    // qualifies and one in a subfolder does not.
    if (path.rfind(folder, 0) == 0 && path.find('/', folder.size()) == std::string::npos) {
        std::error_code ec;
        fs::remove(path, ec);
        engine::TextureCache::getInstance().removeImageForFile(path);
    }
    return false;
}

// Called from several places as pictures arrive, and starts a check only when both counts are full
// and none is running already.
void MoreManager::package_install_check() {
    if (m_iEtcLoaded != static_cast<int>(promo::kEtcCount) || m_iIconLoaded < static_cast<int>(kIconCount) ||
        m_iIconLoaded != static_cast<int>(m_vecIcon.size()) || m_bChecking) {
        return;
    }
    m_checks.clear();
    // Queued as indices rather than pointers, screen pictures first and then icons: six and twelve
    // make 18 checks.
    for (std::size_t i = 0; i < promo::kEtcCount; ++i) m_checks.push_back({false, i});
    for (std::size_t i = 0; i < m_vecIcon.size(); ++i) m_checks.push_back({true, i});
    m_nextCheck = 0;
    m_bCheckFailed = false;
    m_bChecking = true;
    // Repeats with no delay until stopCheck unschedules it; each call decodes one picture, which
    // spreads the work over many calls.
    scheduler().schedule(
        this, kCheckKey, [self = engine::RefPtr<MoreManager>(this)](float) { self->checkNextPicture(); }, 0.0f,
        engine::Scheduler::kRepeatForever, 0.0f, false);
}

void MoreManager::checkNextPicture() {
    if (m_nextCheck < m_checks.size()) {
        const PictureCheck check = m_checks[m_nextCheck++];
        const bool present = check.icon ? check.index < m_vecIcon.size() : check.index < promo::kEtcCount;
        if (!present) {
            m_bCheckFailed = true;
        } else if (check.icon) {
            // Every picture is checked, so each one that does not decode is deleted now.
            IconInfo& icon = m_vecIcon[check.index];
            if (icon.m_strImage.empty() || !keepIfDecodes(icon.m_strImage, kIconMaxSide)) {
                // An emptied path marks the picture as unusable. The check goes on, but
                // finishCheck will not report ready.
                icon.m_strImage.clear();
                m_bCheckFailed = true;
            }
        } else {
            EtcInfo& entry = g_etcInfo[check.index];
            if (entry.m_strImage.empty() || !keepIfDecodes(entry.m_strImage, kScreenPictureMaxSide)) {
                entry = {0, ""};
                m_bCheckFailed = true;
            }
        }
        // The call that handles the last picture falls through and finishes at once, without
        // waiting for another.
        if (m_nextCheck < m_checks.size()) return;
    }
    // Clears the queue but leaves m_bCheckFailed alone, since finishCheck reads it next.
    stopCheck();
    finishCheck();
}

// May be called with no check running; it then only empties the queue.
void MoreManager::stopCheck() {
    if (m_bChecking) scheduler().unschedule(this, kCheckKey);
    m_bChecking = false;
    m_checks.clear();
    m_nextCheck = 0;
}

void MoreManager::finishCheck() {
    std::size_t onDisk = 0;
    for (IconInfo& icon : m_vecIcon) {
        if (icon.m_iState == 1) ++onDisk;
        // Reset even when the check failed. From here on, 1 means that the app is installed, no
        // longer that the picture is on disk.
        icon.m_iState = 0;
    }
    if (m_bCheckFailed || onDisk != m_vecIcon.size()) return;
    const auto etcOnDisk =
        std::count_if(g_etcInfo.begin(), g_etcInfo.end(), [](const EtcInfo& entry) { return entry.m_iState == 1; });
    if (etcOnDisk < static_cast<long>(promo::kEtcCount)) return;
    for (const std::string& installed : m_vecInstalled) {
        for (IconInfo& icon : m_vecIcon) {
            if (promo::equalsIgnoreCase(icon.m_strAppId, installed)) icon.m_iState = 1;
        }
    }
    m_bReady = true;
}

// Takes effect at the next finishCheck; icons already marked are not revisited. connect_cdn does
// not clear this list.
void MoreManager::addInstalledPackage(const std::string& appId) { m_vecInstalled.push_back(appId); }

// The first call after connect_cdn uses up m_bFirstCheck even when the answer is no. It depends on
// chance: with rate 10, draws ending in 00 to 09 say yes. Later calls depend on readiness alone.
bool MoreManager::isMoreViewOk() {
    if (m_bFirstCheck) {
        m_bFirstCheck = false;
        if (m_bNoAuto || !m_bReady) return false;
        seedFromClock();
        return promo::autoShowAnswer(m_bNoAuto, m_bReady, m_iRate, drawNumber());
    }
    return m_bReady;
}

// Leaves both arguments untouched while not ready. Otherwise the icons come in a new random order
// on each call, at most kIconCount of them.
void MoreManager::getIconlist(IconInfo (&icons)[kIconCount], MoreEtcImgInfo& etc) {
    if (!m_bReady) return;
    etc.m_strBg = g_etcInfo[promo::ETC_BG].m_strImage;
    etc.m_strGotIt = g_etcInfo[promo::ETC_GOTIT].m_strImage;
    etc.m_strIconBack = g_etcInfo[promo::ETC_ICONBACK].m_strImage;
    etc.m_strMore = g_etcInfo[promo::ETC_MORE].m_strImage;
    etc.m_strStart = g_etcInfo[promo::ETC_START].m_strImage;
    etc.m_strX = g_etcInfo[promo::ETC_X].m_strImage;
    seedFromClock();
    const std::vector<std::size_t> order = promo::randomOrder(m_vecIcon.size(), drawNumber);
    for (std::size_t i = 0; i < kIconCount && i < order.size(); ++i) icons[i] = m_vecIcon[order[i]];
}
