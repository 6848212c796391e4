#pragma once
// Decides at every start whether the consent scene is shown (devices in one
// of 31 European countries), and keeps the player's answer in the engine's
// settings store under "GDPR_COUNTRY", "GDPR_AGREE" and "GDPR_CHECK_ON".
#include <string>
#include <string_view>

#include "data/HostMessage.h"
#include "engine/Ref.h"

class GdprManager : public engine::Ref {
public:
    static constexpr const char* kHostClass = hostmsg::kConsentClass;
    static constexpr const char* kKeyCountry = "GDPR_COUNTRY";
    static constexpr const char* kKeyAgree = "GDPR_AGREE";
    static constexpr const char* kKeyCheckOn = "GDPR_CHECK_ON";
    // Path of the consent-details page on the consent information server.
    static constexpr const char* kDetailPath = "/GdprServer/aosdesc.html";

    // The process-wide manager, created and initialised on first use.
    static GdprManager* getInstance();
    // Tests only: the next getInstance() is a new manager, initialised again.
    static void ResetForTests();

    GdprManager() = default;
    ~GdprManager() override = default;

    // Reads the device country from the host and the stored consent.
    bool init();

    // Whether the stored country's first two letters are in the list.
    bool isEuCountry() const;
    // The start-up decision: true (and m_bGdprOn set) when the consent scene is due.
    bool checkGdprOn();
    // The player agreed.
    void setAgree();
    // The player withdrew consent: the scene is shown again at the next start.
    void setDisAgree();
    // Opens the consent-details page in the browser.
    void goDetailView();

    // "host[:port]" of the consent information server.
    static void setDetailServer(std::string server);
    static std::string detailUrl();

    bool m_bEu = false;
    bool m_bNoCountry = false;
    bool m_bAgree = false;
    bool m_bGdprOn = false;
};

namespace consent {
// True when the code's first two characters (letter case ignored) name one of
// the 31 listed countries.
bool isListedCountry(std::string_view code);
// An empty code, or exactly "null" in any letter case.
bool isNoCountry(std::string_view code);
}  // namespace consent
