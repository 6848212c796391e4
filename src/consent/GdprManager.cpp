/*
 * Turns the country reported by the host and the stored flags into a decision on asking for
 * consent, and writes the answer back. getInstance() runs init() on a new manager, which loads the
 * members that checkGdprOn() relies on. setAgree() and setDisAgree() then update the store and
 * m_bAgree together, so both views of the answer match.
 */
#include "consent/GdprManager.h"

#include <array>
#include <cctype>

#include "engine/HostCalls.h"
#include "engine/Singleton.h"
#include "engine/SettingsStore.h"

namespace consent {
namespace {

constexpr std::array<std::string_view, 31> kCountries{"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR",
                                                      "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL",
                                                      "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};

// The cast to unsigned char matters because toupper() is undefined for negative values, which a
// plain char above 0x7F can give.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

bool isListedCountry(std::string_view code) {
    if (code.size() < 2) return false;
    for (std::string_view entry : kCountries) {
        // Two characters are compared, so longer codes match by prefix: "deu" gives D and E and
        // matches "DE".
        if (upper(code[0]) == entry[0] && upper(code[1]) == entry[1]) return true;
    }
    return false;
}

bool isNoCountry(std::string_view code) {
    if (code.empty()) return true;
    if (code.size() != 4) return false;
    return upper(code[0]) == 'N' && upper(code[1]) == 'U' && upper(code[2]) == 'L' && upper(code[3]) == 'L';
}

}  // namespace consent

namespace {
std::string& detailServer() {
    static std::string server = "gdpr.velmora.com";
    return server;
}
}  // namespace

GdprManager* GdprManager::getInstance() {
    return engine::Singleton<GdprManager>::get([] {
        auto* manager = new GdprManager();
        manager->init();
        return manager;
    });
}

void GdprManager::ResetForTests() { engine::Singleton<GdprManager>::reset(); }

bool GdprManager::init() {
    const hostmsg::HostMethod& ask = hostmsg::kGdprCountry;
    // A host without an answer yields an empty string, which isNoCountry() accepts and
    // isListedCountry() rejects.
    const std::string country =
        engine::hostCalls().callStaticString({ask.classPath, ask.name, ask.signature, {}}).value_or("");
    auto& store = engine::SettingsStore::getInstance();
    store.setStringForKey(kKeyCountry, country);
    // Asked of the host at every start: a first start need not wait for the disk.
    store.flushDerived();
    m_bAgree = store.getBoolForKey(kKeyAgree, false);
    m_bEu = consent::isListedCountry(country);
    m_bNoCountry = consent::isNoCountry(country);
    m_bGdprOn = false;
    return true;
}

bool GdprManager::isEuCountry() const {
    return consent::isListedCountry(engine::SettingsStore::getInstance().getStringForKey(kKeyCountry, ""));
}

bool GdprManager::checkGdprOn() {
    auto& store = engine::SettingsStore::getInstance();
    // With the check off, m_bAgree keeps what init() loaded from the store.
    if (!store.getBoolForKey(kKeyCheckOn, true)) return false;
    if (!m_bNoCountry && m_bEu) {
        m_bAgree = true;
        m_bGdprOn = true;
        return true;
    }
    store.setBoolForKey(kKeyAgree, false);
    // Turning the check off makes later starts return at the first test, until setDisAgree() turns
    // it on again.
    store.setBoolForKey(kKeyCheckOn, false);
    // What the country implies, decided again at a start that finds it lost.
    store.flushDerived();
    m_bAgree = false;
    return false;
}

void GdprManager::setAgree() {
    auto& store = engine::SettingsStore::getInstance();
    store.setBoolForKey(kKeyAgree, true);
    store.setBoolForKey(kKeyCheckOn, false);
    store.flush();
    m_bAgree = true;
}

void GdprManager::setDisAgree() {
    auto& store = engine::SettingsStore::getInstance();
    store.setBoolForKey(kKeyAgree, false);
    // Turns the check back on so that the next checkGdprOn() gets past its first test; the country
    // must still be listed for it to return true.
    store.setBoolForKey(kKeyCheckOn, true);
    store.flush();
    m_bAgree = false;
}

void GdprManager::goDetailView() {
    const hostmsg::HostMethod& open = hostmsg::kGdprOpenUrl;
    engine::hostCalls().callStaticVoid({open.classPath, open.name, open.signature, {detailUrl()}});
}

void GdprManager::setDetailServer(std::string server) { detailServer() = std::move(server); }

std::string GdprManager::detailUrl() { return "http://" + detailServer() + kDetailPath; }
