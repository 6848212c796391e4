/*
 * Turns requests for images, sounds and raw bytes into a list of deferred jobs. Each call stores a
 * path, a kind and a closure that renders and encodes when it is called, so a failure in painting
 * or encoding shows up when the job runs, not when it is registered. The closures hold their
 * captures by value and can outlive the caller's locals.
 */
#include "Pack.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

namespace {

// The length test comes first because the unsigned subtraction would wrap for a shorter string.
// Case matters: ".WEBP" does not match.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void Pack::image(const std::string& path, int width, int height, std::function<void(Canvas&)> paint) {
    const bool webp = endsWith(path, ".webp");
    jobs_.push_back({path, AssetKind::Image, [width, height, webp, paint = std::move(paint)] {
                         Canvas canvas(width, height);
                         paint(canvas);
                         AssetOutput out;
                         out.bytes = webp ? encodeWebpLossless(canvas) : encodePng(canvas);
                         out.width = width;
                         out.height = height;
                         return out;
                     }});
}

void Pack::sound(const std::string& path, std::function<Pcm()> synth, float quality) {
    jobs_.push_back({path, AssetKind::Sound, [quality, synth = std::move(synth)] {
                         const Pcm pcm = synth();
                         AssetOutput out;
                         out.bytes = encodeVorbis(pcm, quality);
                         // Multiplying before the division keeps the fraction of a second;
                         // anything below one millisecond is cut off.
                         out.durationMs = static_cast<int>(pcm.samples.size() * 1000 / kSampleRate);
                         return out;
                     }});
}

void Pack::file(const std::string& path, AssetKind kind, std::function<std::vector<uint8_t>()> bytes) {
    jobs_.push_back({path, kind, [bytes = std::move(bytes)] {
                         AssetOutput out;
                         out.bytes = bytes();
                         return out;
                     }});
}

}  // namespace assetgen
