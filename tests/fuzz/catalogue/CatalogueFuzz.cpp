// The more-games catalogue's JSON text: whatever it holds reads without a
// throw or a crash, each item is judged against a country, and every picture
// address it names gets a cache file name that stays inside the cache folder.
#include <cstdlib>

#include "FuzzInput.h"
#include "promo/Catalogue.h"
#include "promo/PictureCache.h"

namespace {

void checkCacheName(const std::string& address) {
    const std::string name = promo::pictureCacheName(address);
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    for (const VELM_SCREEN screen : {SCREEN_ROW, SCREEN_COL}) {
        const auto catalogue = promo::readCatalogue(text, OS_AOS, screen);
        if (!catalogue) continue;
        promo::deniesApp(catalogue->denyAppIds, "com.velmora.sudokuGame");
        for (const std::string& address : catalogue->etc) checkCacheName(address + ".png");
        for (const promo::CatalogueItem& item : catalogue->items) {
            promo::keepItem(item, "com.velmora.sudokuGame", "KR");
            promo::keepItem(item, "com.velmora.sudokuGame", "");
            checkCacheName(item.imgUrl + ".webp");
        }
    }
    promo::readCatalogue(text, OS_IOS, SCREEN_COL);
    return 0;
}
