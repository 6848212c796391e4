// The runner in its window (on a private X server) with --catalogue and no
// --country: the desktop host takes the country from the locale, as a phone
// host takes the device's, and the more-games screen follows the splash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogueServer.h"
#include "RunnerHarness.h"
#include "XServer.h"

namespace fs = std::filesystem;
using promo_test::App;
using promo_test::CatalogueServer;

class MoreWindowRun : public testsupport::WithSuiteXServer<> {
protected:
    runner_harness::ScratchDir scratch_{"sudoku_more_window"};
    CatalogueServer server_;
};

TEST_F(MoreWindowRun, TheLocalesCountryDecidesWhichAppsTheScreenShows) {
    // Twelve apps only with the locale's country US among them: the screen
    // comes only when the country reached the manager.
    std::vector<App> apps;
    for (int i = 0; i < 11; ++i) apps.push_back({"com.maker.app" + std::to_string(i)});
    apps.push_back({"com.maker.usonly", "US"});
    server_.setCatalogue(CatalogueServer::catalogueFor(server_, apps, 100));

    const fs::path dump = scratch_.path("more.txt");
    std::ofstream(scratch_.path("script.txt")) << "downloads\nwait 2.7\ndump " << dump.string() << "\n";
    const char* saved = std::getenv("LC_ALL");
    const std::string savedAll = saved != nullptr ? saved : "";
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    const int pid =
        runner_harness::startRunner({"--no-open-links", "--data", scratch_.path("data").string(), "--script",
                                     scratch_.path("script.txt").string(), "--catalogue", server_.catalogueUrl()},
                                    scratch_.path("out.txt"), scratch_.path("err.txt"));
    if (saved != nullptr) {
        ::setenv("LC_ALL", savedAll.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
    ASSERT_EQ(runner_harness::finishRunner(pid, 60), 0) << runner_harness::readFile(scratch_.path("err.txt"));
    const std::string text = runner_harness::readFile(dump);
    EXPECT_NE(text.find("\n  MoreScene "), std::string::npos) << text;
    EXPECT_NE(text.find("_com.maker.usonly.png "), std::string::npos);
}
