// Sound synthesis (tones, bells, noise bursts, simple songs) and Ogg Vorbis encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

// Mono float samples in -1..1.
struct Pcm {
    std::vector<float> samples;
    explicit Pcm(float seconds) : samples(static_cast<size_t>(seconds * kSampleRate), 0.0f) {}
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    float freq = 440;     // start frequency, Hz
    float freqEnd = 0;    // end frequency for a glide (0: no glide)
    float start = 0;      // seconds
    float length = 0.2f;  // seconds
    float gain = 0.5f;
    float attack = 0.005f;  // seconds
    float decay = 8.0f;     // exponential decay rate per second after the attack
    Wave wave = Wave::Sine;
    bool wrap = false;  // a tail past the end continues at the start (seamless loops)
};

void addTone(Pcm& pcm, const Tone& t);
// A bell: a few inharmonic partials with their own decays.
void addBell(Pcm& pcm, float freq, float start, float length, float gain, bool wrap = false);
// A plucked/marimba-like note for melodies.
void addPluck(Pcm& pcm, float freq, float start, float length, float gain, bool wrap = false);
// Filtered noise burst; brightness 0..1 picks the low-pass strength; the seed keeps it reproducible.
void addNoise(Pcm& pcm, float start, float length, float gain, float brightness, uint32_t seed, float decay = 20.0f,
              float brightnessEnd = -1);

// Frequency of a MIDI note number.
float midi(int note);

// Scales the peak to the given level and applies a short fade at both ends.
void normalize(Pcm& pcm, float peak, bool fadeEnds = true);

// Ogg Vorbis (VBR quality -0.1..1), mono, with a fixed stream serial so the bytes
// are the same on every run.
std::vector<uint8_t> encodeVorbis(const Pcm& pcm, float quality);

}  // namespace assetgen
