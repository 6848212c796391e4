// The list of assets the generator makes: each entry knows its path, its kind
// and how to produce its bytes. Families of assets add themselves in their own files.
#pragma once

#include "Audio.h"
#include "Raster.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

enum class AssetKind { Image, Sound, Font, Text };

struct AssetOutput {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;  // images
    int durationMs = 0;         // sounds
};

struct AssetJob {
    std::string path;
    AssetKind kind;
    std::function<AssetOutput()> make;
};

class Pack {
public:
    // A PNG (or, for a path ending in ".webp", a lossless WebP) of the given size.
    void image(const std::string& path, int width, int height, std::function<void(Canvas&)> paint);
    void sound(const std::string& path, std::function<Pcm()> synth, float quality = 0.1f);
    void file(const std::string& path, AssetKind kind, std::function<std::vector<uint8_t>()> bytes);

    const std::vector<AssetJob>& jobs() const { return jobs_; }

private:
    std::vector<AssetJob> jobs_;
};

// Families.
void addIngame(Pack& pack);
void addTitle(Pack& pack);
void addSelect(Pack& pack);
void addResult(Pack& pack);
void addPopup(Pack& pack);
void addItems(Pack& pack);
void addMulti(Pack& pack);
void addFlags(Pack& pack);
void addConsent(Pack& pack);
void addAgree(Pack& pack);
void addEtc(Pack& pack);
void addSounds(Pack& pack);

}  // namespace assetgen
