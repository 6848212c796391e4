/*
 * Answers HTTP requests from a table of replies that tests can change, and draws the PNGs it
 * serves in memory. The constructor fills the table with the screen pictures, while icons are
 * drawn on request from the name in the path. catalogueFor builds the JSON whose addresses lead
 * back to this server. The table, the request log and the stalled paths share one mutex, as tests
 * change and read them while requests are answered.
 */
#include "CatalogueServer.h"

#include <json/json.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>

namespace promo_test {
namespace {

// The io pointer is the string that pngBytes gave to png_set_write_fn, so that string must outlive
// the writing.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Bit 0x40 is set in each channel and the hash fills the other bits, so no channel is darker than
// 0x40. A name keeps its colour within one run.
unsigned colourFor(const std::string& name) {
    const std::size_t h = std::hash<std::string>{}(name);
    // Bright, distinct colours.
    return 0x404040u | static_cast<unsigned>(h & 0xbfbfbfu);
}

}  // namespace

std::string pngBytes(int width, int height, unsigned rgb) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &appendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
    // A twelfth of the shorter side, but at least one pixel: 480 x 800 gives 40, 80 x 30 gives 2.
    const int border = std::max(1, std::min(width, height) / 12);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            // Halves all three channels at once; the mask drops the bit that each channel shifts
            // into its neighbour. 0x1d3557 becomes 0x0e1a2b.
            const unsigned c = edge ? (rgb >> 1) & 0x7f7f7fu : rgb;
            png_byte* p = &row[static_cast<std::size_t>(x) * 4];
            p[0] = static_cast<png_byte>(c >> 16);
            p[1] = static_cast<png_byte>(c >> 8);
            p[2] = static_cast<png_byte>(c);
            p[3] = 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// server_ is declared last, so the mutex and the containers that answer uses are built before it
// and destroyed after it.
CatalogueServer::CatalogueServer() : server_([this](const std::string& path) { return answer(path); }) {
    setReply("/pic/bg_row.png", {200, pngBytes(480, 800, 0x1d3557), {}});
    setReply("/pic/bg_col.png", {200, pngBytes(480, 800, 0x264653), {}});
    setReply("/pic/gotit.png", {200, pngBytes(80, 30, 0xe63946), {}});
    setReply("/pic/iconback.png", {200, pngBytes(140, 150, 0xf1faee), {}});
    setReply("/pic/more.png", {200, pngBytes(150, 60, 0x457b9d), {}});
    setReply("/pic/start.png", {200, pngBytes(200, 70, 0x2a9d8f), {}});
    setReply("/pic/x.png", {200, pngBytes(50, 50, 0xe76f51), {}});
}

std::string CatalogueServer::catalogueFor(const CatalogueServer& server, const std::vector<App>& apps, int rate,
                                          const std::string& denyAppIds) {
    std::ostringstream json;
    json << "{\"DENY_APPID\":\"" << denyAppIds << "\",\"RATE\":" << rate << ",\"BG_IMG_URL_ROW\":\""
         << server.url("/pic/bg_row") << "\""
         << ",\"BG_IMG_URL_COL\":\"" << server.url("/pic/bg_col") << "\""
         << ",\"GOTIT_IMG_URL\":\"" << server.url("/pic/gotit") << "\""
         << ",\"ICONBACK_IMG_URL\":\"" << server.url("/pic/iconback") << "\""
         << ",\"MORE_IMG_URL\":\"" << server.url("/pic/more") << "\""
         << ",\"START_IMG_URL\":\"" << server.url("/pic/start") << "\""
         << ",\"X_IMG_URL\":\"" << server.url("/pic/x") << "\",\"PACKAGE\":[";
    for (std::size_t i = 0; i < apps.size(); ++i) {
        if (i > 0) json << ',';
        // Only the identifier is escaped; the other texts go in as they are. An identifier with
        // quotes therefore needs a picture name of its own to keep IMG_URL valid.
        json << "{\"AOS_ALLOW_CONTRY_CODE\":\"" << apps[i].allow << "\",\"AOS_DENY_CONTRY_CODE\":\"" << apps[i].deny
             << "\",\"AOS_PACKAGE\":" << Json::valueToQuotedString(apps[i].appId.c_str()) << ",\"IMG_URL\":\""
             << server.url("/icon/" + (apps[i].picture.empty() ? apps[i].appId : apps[i].picture)) << "\"}";
    }
    json << "]}";
    return json.str();
}

void CatalogueServer::setReply(const std::string& path, testsupport::HttpReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<std::string> CatalogueServer::requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

void CatalogueServer::stall(const std::string& path) {
    std::lock_guard lock(mutex_);
    stalled_.push_back(path);
}

// Every path is logged first, even one that is stalled or unknown. A stall wins over a set reply,
// and a set reply over a drawn icon.
testsupport::HttpReply CatalogueServer::answer(const std::string& path) {
    std::unique_lock lock(mutex_);
    requested_.push_back(path);
    if (std::find(stalled_.begin(), stalled_.end(), path) != stalled_.end()) {
        // Waiting with the lock held would block every other request and the test's own calls.
        lock.unlock();
        server_.holdUnlessStopped(std::chrono::minutes(10));
        return {200, "too late", {}};
    }
    if (const auto found = replies_.find(path); found != replies_.end()) return found->second;
    // The two fixed parts take 6 + 4 characters, so more than 10 means a name is present:
    // "/icon/com.a.png" has 15 and yields the 5 of "com.a".
    if (path.rfind("/icon/", 0) == 0 && path.size() > 10 && path.substr(path.size() - 4) == ".png") {
        const std::string name = path.substr(6, path.size() - 10);
        return {200, pngBytes(120, 120, colourFor(name)), {}};
    }
    return {404, "not here", {}};
}

}  // namespace promo_test
