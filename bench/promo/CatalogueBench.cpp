// The catalogue's JSON read into plain values and its items judged for one
// country, for catalogues of 12 to 2000 items; and the cache name of one
// picture address. All of it runs on the main thread when the catalogue
// arrives, so it must stay well inside a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "promo/Catalogue.h"
#include "promo/PictureCache.h"

namespace {

std::string catalogueOf(int items) {
    std::string json =
        R"({"DENY_APPID":"com.other|com.more","RATE":30,)"
        R"("BG_IMG_URL_ROW":"http://cdn.example.com/more/bg_row","BG_IMG_URL_COL":"http://cdn.example.com/more/bg_col",)"
        R"("GOTIT_IMG_URL":"http://cdn.example.com/more/gotit","ICONBACK_IMG_URL":"http://cdn.example.com/more/back",)"
        R"("MORE_IMG_URL":"http://cdn.example.com/more/more","START_IMG_URL":"http://cdn.example.com/more/start",)"
        R"("X_IMG_URL":"http://cdn.example.com/more/x","PACKAGE":[)";
    for (int i = 0; i < items; ++i) {
        if (i > 0) json += ',';
        const std::string n = std::to_string(i);
        json += R"({"AOS_ALLOW_CONTRY_CODE":")" + std::string(i % 3 == 0 ? "KR|JP|US" : "all") +
                R"(","AOS_DENY_CONTRY_CODE":")" + std::string(i % 5 == 0 ? "CN|RU" : "empty") +
                R"(","AOS_PACKAGE":"com.maker.app)" + n +
                R"(","IOS_ALLOW_CONTRY_CODE":"all","IOS_DENY_CONTRY_CODE":"empty",)" + R"("iOS_APPID":")" + n +
                R"(","IMG_URL":"http://cdn.example.com/more/icon/app)" + n + R"("})";
    }
    return json + "]}";
}

void ReadAndFilter(benchmark::State& state) {
    const std::string json = catalogueOf(static_cast<int>(state.range(0)));
    std::size_t kept = 0;
    for (auto _ : state) {
        const auto catalogue = promo::readCatalogue(json, OS_AOS, SCREEN_COL);
        kept = 0;
        for (const promo::CatalogueItem& item : catalogue->items) {
            if (promo::keepItem(item, "com.velmora.sudokuGame", "KR")) ++kept;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(ReadAndFilter)->Arg(12)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void CacheName(benchmark::State& state) {
    const std::string address = "http://cdn.example.com/more/icon/com.maker.puzzle_adventure_icon.webp";
    for (auto _ : state) benchmark::DoNotOptimize(promo::pictureCacheName(address));
}
BENCHMARK(CacheName);

}  // namespace
