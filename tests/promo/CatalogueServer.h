#pragma once
// A content server for the catalogue tests: a real HTTP server on 127.0.0.1
// (ephemeral port) serving a catalogue document and its pictures (real PNGs,
// one colour per app), with any path's answer replaceable by a test.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/TestHttpServer.h"

namespace promo_test {

// A PNG of the size in one colour with a darker border.
std::string pngBytes(int width, int height, unsigned rgb);

struct App {
    App(std::string id, std::string allowList = "all", std::string denyList = "empty", std::string pictureName = "")
        : appId(std::move(id)),
          allow(std::move(allowList)),
          deny(std::move(denyList)),
          picture(std::move(pictureName)) {}
    std::string appId;
    std::string allow;
    std::string deny;
    std::string picture;  // the icon's name under /icon/; empty: the identifier
};

class CatalogueServer {
public:
    CatalogueServer();

    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const { return server_.url(path); }
    std::string catalogueUrl() const { return url("/catalogue.json"); }

    // A catalogue naming the six screen pictures and one icon per app, all
    // served as PNGs ("png" picture type); the icons at /icon/<appId>.png.
    static std::string catalogueFor(const CatalogueServer& server, const std::vector<App>& apps, int rate = 100,
                                    const std::string& denyAppIds = "empty");
    // Serves the text at /catalogue.json.
    void setCatalogue(const std::string& json) { setReply("/catalogue.json", {200, json, {}}); }
    // Replaces the answer for one path.
    void setReply(const std::string& path, testsupport::HttpReply reply);
    // The path is never answered (until the server stops).
    void stall(const std::string& path);
    // Paths asked for so far, in order.
    std::vector<std::string> requested() const;

private:
    testsupport::HttpReply answer(const std::string& path);

    mutable std::mutex mutex_;
    std::map<std::string, testsupport::HttpReply> replies_;
    std::vector<std::string> requested_;
    std::vector<std::string> stalled_;
    testsupport::TestHttpServer server_;
};

}  // namespace promo_test
