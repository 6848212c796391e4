/*
 * Checks the consent country list directly, then the consent manager through simulated application
 * starts. The fixture gives each test its own settings directory and a host registry that answers
 * with country_ and records the opened address. start() sets that answer, reloads the store and
 * builds a new manager, so settings carry over between starts through the file alone; stored()
 * reloads too, so its checks see the file, not values left in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "consent/GdprManager.h"
#include "engine/FileUtils.h"
#include "engine/HostCalls.h"
#include "engine/SettingsStore.h"

namespace fs = std::filesystem;

TEST(ConsentCountries, ExactlyTheThirtyOneCountriesAreListed) {
    const std::vector<std::string> listed{"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR",
                                          "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL",
                                          "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};
    // Works with the count below: a duplicate here would keep the size at 31 but leave found at
    // 30.
    ASSERT_EQ(listed.size(), 31u);
    int found = 0;
    // Tries all 676 two-letter codes, so an extra entry in the list fails as well as a missing
    // one.
    for (char first = 'A'; first <= 'Z'; ++first) {
        for (char second = 'A'; second <= 'Z'; ++second) {
            const std::string code{first, second};
            const bool expected = std::find(listed.begin(), listed.end(), code) != listed.end();
            EXPECT_EQ(consent::isListedCountry(code), expected) << code;
            found += consent::isListedCountry(code) ? 1 : 0;
        }
    }
    EXPECT_EQ(found, 31);
    // Neighbours and look-alikes that are not in the list.
    for (const char* code : {"UK", "CH", "TR", "MC", "AD", "SM", "VA", "EU"}) {
        EXPECT_FALSE(consent::isListedCountry(code)) << code;
    }
}

TEST(ConsentCountries, ListedCodesIgnoreCaseAndExtraCharacters) {
    // The first two letters decide, so "deu" passes as DE and "FR-x" as FR.
    for (const char* code : {"DE", "de", "Gb", "NO", "li", "IS", "deu", "FR-x"}) {
        EXPECT_TRUE(consent::isListedCountry(code)) << code;
    }
    for (const char* code : {"", "D", "US", "KR", "CH", "null", "TR"}) {
        EXPECT_FALSE(consent::isListedCountry(code)) << code;
    }
    for (const char* code : {"", "null", "NULL", "NuLl"}) {
        EXPECT_TRUE(consent::isNoCountry(code)) << code;
    }
    // "nul" and "nulls" show that the whole word must match, though its case does not matter.
    for (const char* code : {"nul", "nulls", "de"}) {
        EXPECT_FALSE(consent::isNoCountry(code)) << code;
    }
}

// Each test is one or more "starts": a fresh manager over the settings file
// in a temporary writable directory, with the host answering a country.
class GdprManagerTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("gdpr_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::FileUtils::getInstance().setWritablePath(dir_.string());
        // Comes after the path change, so the store drops values held from an earlier test.
        engine::SettingsStore::getInstance().reload();
        registry_ = std::make_shared<engine::HostRegistry>();
        // The lambda reads country_ at call time, so start() changes the answer without
        // registering again.
        registry_->onString(GdprManager::kHostClass, "gdpr_getCountry", "()Ljava/lang/String;",
                            [this](const std::vector<engine::HostArg>&) { return country_; });
        registry_->onVoid(
            GdprManager::kHostClass, "gdpr_openUrl", "(Ljava/lang/String;)V",
            [this](const std::vector<engine::HostArg>& args) { opened_ = std::get<std::string>(args.at(0)); });
        engine::setHostCallService(registry_);
    }
    void TearDown() override {
        // The old callbacks capture this fixture, so an empty registry replaces them before it is
        // destroyed.
        engine::setHostCallService(std::make_shared<engine::HostRegistry>());
        fs::remove_all(dir_);
    }

    // One start: the store is read again from its file and a new manager decides.
    bool start(std::optional<std::string> country) {
        country_ = std::move(country);
        engine::SettingsStore::getInstance().reload();
        manager_ = std::make_unique<GdprManager>();
        manager_->init();
        return manager_->checkGdprOn();
    }

    bool stored(const char* key, bool fallback) {
        engine::SettingsStore::getInstance().reload();
        // A fallback opposite to the expected value makes a missing key fail: EXPECT_FALSE with
        // fallback true needs a written false.
        return engine::SettingsStore::getInstance().getBoolForKey(key, fallback);
    }

    fs::path dir_;
    std::shared_ptr<engine::HostRegistry> registry_;
    // An empty optional is the host giving no string at all, unlike an empty string.
    std::optional<std::string> country_;
    std::string opened_;
    std::unique_ptr<GdprManager> manager_;
};

TEST_F(GdprManagerTest, FirstStartInAListedCountryAsksForConsent) {
    EXPECT_TRUE(start("de"));
    EXPECT_TRUE(manager_->m_bGdprOn);
    // Already true before setAgree(), while the stored kKeyAgree still reads false, so the two are
    // not interchangeable.
    EXPECT_TRUE(manager_->m_bAgree);
    // Read with their defaults, as the manager reads them.
    EXPECT_FALSE(stored(GdprManager::kKeyAgree, false));
    EXPECT_TRUE(stored(GdprManager::kKeyCheckOn, true));
    EXPECT_EQ(engine::SettingsStore::getInstance().getStringForKey(GdprManager::kKeyCountry), "de");
}

TEST_F(GdprManagerTest, OutsideTheListOrNoCountrySwitchesTheCheckOffForGood) {
    for (std::optional<std::string> country : {std::optional<std::string>("US"), std::optional<std::string>("NULL"),
                                               std::optional<std::string>(""), std::optional<std::string>()}) {
        // The previous round switched the check off in the file, and start() reloads from there,
        // so it is switched on and flushed again for each country to be tested alone.
        engine::SettingsStore::getInstance().setBoolForKey(GdprManager::kKeyCheckOn, true);
        engine::SettingsStore::getInstance().flush();
        EXPECT_FALSE(start(country));
        EXPECT_FALSE(manager_->m_bGdprOn);
        EXPECT_FALSE(manager_->m_bAgree);
        EXPECT_FALSE(stored(GdprManager::kKeyCheckOn, true));
        EXPECT_FALSE(stored(GdprManager::kKeyAgree, true));
        // The next start in a listed country no longer asks.
        EXPECT_FALSE(start("FR"));
    }
}

TEST_F(GdprManagerTest, AgreeingThenMovingAwayKeepsTheConsent) {
    ASSERT_TRUE(start("IT"));
    EXPECT_TRUE(manager_->m_bEu);
    manager_->setAgree();
    EXPECT_TRUE(stored(GdprManager::kKeyAgree, false));
    EXPECT_FALSE(stored(GdprManager::kKeyCheckOn, true));
    EXPECT_FALSE(start("US"));
    EXPECT_FALSE(manager_->m_bEu);
    EXPECT_TRUE(manager_->m_bAgree);  // the check is no longer run
    EXPECT_FALSE(manager_->m_bGdprOn);
}

TEST_F(GdprManagerTest, WithdrawingAsksAgainOrSwitchesOffOutsideTheList) {
    ASSERT_TRUE(start("IT"));
    manager_->setAgree();
    manager_->setDisAgree();
    EXPECT_TRUE(start("it"));
    manager_->setDisAgree();
    EXPECT_FALSE(stored(GdprManager::kKeyAgree, true));
    EXPECT_TRUE(stored(GdprManager::kKeyCheckOn, false));
    // With the check back on, the start in KR runs it and ends the consent; after setAgree()
    // alone, as in the test above, a move leaves m_bAgree true.
    EXPECT_FALSE(start("KR"));
    EXPECT_FALSE(manager_->m_bAgree);  // the option popup hides its consent button
    EXPECT_FALSE(stored(GdprManager::kKeyCheckOn, true));
    EXPECT_FALSE(start("IT"));  // switched off for good
}

TEST_F(GdprManagerTest, DetailViewOpensTheDetailsPage) {
    start("DE");
    manager_->goDetailView();
    // A search from position 0 backwards can match only at the start, so this is a prefix test.
    EXPECT_EQ(opened_.rfind("http://", 0), 0u);
    EXPECT_NE(opened_.find("/GdprServer/aosdesc.html"), std::string::npos);
}
