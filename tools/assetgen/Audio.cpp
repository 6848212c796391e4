/*
 * Mixes synthesised sounds into one mono buffer, then scales it and turns it into an Ogg Vorbis
 * byte stream. addBell and addPluck fill in several Tone settings and hand them to addTone, while
 * addNoise runs its own loop. Both loops write through put, which adds to what is already there,
 * so sounds stack up in one Pcm. Their sum can pass 1, so normalize belongs after the last sound
 * and before encodeVorbis.
 */
#include "Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Uses just the fractional part of the phase, so a tone can go on counting cycles. The triangle
// starts at its peak: p = 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
float waveAt(Wave w, float phase) {  // phase in cycles
    const float p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Triangle: return 4 * std::abs(p - 0.5f) - 1;
    case Wave::Square: return p < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

// With wrap, index 105 in a 100-sample buffer lands on 5; without it the sample is dropped.
// Wrapping needs a buffer that is not empty.
void put(Pcm& pcm, long index, float v, bool wrap) {
    const long n = static_cast<long>(pcm.samples.size());
    if (index >= n) {
        if (!wrap) return;
        index %= n;
    }
    if (index < 0) return;
    pcm.samples[static_cast<size_t>(index)] += v;
}

}  // namespace

float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

void addTone(Pcm& pcm, const Tone& t) {
    const long first = std::lround(t.start * kSampleRate);
    const long count = std::lround(t.length * kSampleRate);
    // The phase is summed step by step because the frequency may change on the way; frequency
    // times elapsed time would give the wrong pitch during a glide.
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const float time = static_cast<float>(i) / kSampleRate;
        const float frac = static_cast<float>(i) / static_cast<float>(std::max(count, 1L));
        // The glide moves by equal ratios: halfway from 440 to 880 Hz it is at about 622 Hz, not
        // 660.
        const float f = t.freqEnd > 0 ? t.freq * std::pow(t.freqEnd / t.freq, frac) : t.freq;
        phase += f / kSampleRate;
        float env = time < t.attack ? time / t.attack : std::exp(-t.decay * (time - t.attack));
        // The last 88 or so samples (0.004 s) ramp down towards zero, so a tone that ends before
        // it has decayed does not click.
        const float release = std::min(1.0f, static_cast<float>(count - i) / (0.004f * kSampleRate));
        env *= release;
        put(pcm, first + i, t.gain * env * waveAt(t.wave, static_cast<float>(phase)), t.wrap);
    }
}

void addBell(Pcm& pcm, float freq, float start, float length, float gain, bool wrap) {
    // Columns: frequency ratio, share of the gain, decay rate. The higher partials die away
    // faster.
    const float partials[][3] = {{1.0f, 1.0f, 3.0f}, {2.0f, 0.45f, 5.0f}, {2.76f, 0.25f, 8.0f}, {5.4f, 0.12f, 12.0f}};
    for (const auto& p : partials) {
        Tone t;
        t.freq = freq * p[0];
        t.start = start;
        t.length = length;
        t.gain = gain * p[1];
        t.attack = 0.002f;
        t.decay = p[2];
        t.wrap = wrap;
        addTone(pcm, t);
    }
}

void addPluck(Pcm& pcm, float freq, float start, float length, float gain, bool wrap) {
    Tone body;
    body.freq = freq;
    body.start = start;
    body.length = length;
    body.gain = gain;
    body.attack = 0.004f;
    body.decay = 4.5f;
    body.wave = Wave::Triangle;
    body.wrap = wrap;
    addTone(pcm, body);
    Tone shine = body;
    shine.freq = freq * 2;
    shine.gain = gain * 0.3f;
    shine.decay = 9.0f;
    shine.wave = Wave::Sine;
    addTone(pcm, shine);
}

void addNoise(Pcm& pcm, float start, float length, float gain, float brightness, uint32_t seed, float decay,
              float brightnessEnd) {
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(length * kSampleRate);
    // Unsigned arithmetic wraps by definition, so a given seed yields the same noise sequence on
    // every platform.
    uint32_t state = seed * 2654435761u + 1u;
    float low = 0;
    for (long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        const float frac = static_cast<float>(i) / static_cast<float>(std::max(count, 1L));
        const float b = brightnessEnd >= 0 ? brightness + (brightnessEnd - brightness) * frac : brightness;
        // Share of the new value that the low-pass filter takes in: brightness 0 gives 0.02
        // (dull), 0.5 gives 0.245 and 1 gives 0.92 (close to white noise).
        const float k = 0.02f + 0.9f * b * b;
        low += k * (white - low);
        const float time = static_cast<float>(i) / kSampleRate;
        float env = std::min(1.0f, time / 0.002f) * std::exp(-decay * time);
        env *= std::min(1.0f, static_cast<float>(count - i) / (0.004f * kSampleRate));
        put(pcm, first + i, gain * env * low, false);
    }
}

void normalize(Pcm& pcm, float peak, bool fadeEnds) {
    float maxAbs = 0;
    for (float v : pcm.samples) maxAbs = std::max(maxAbs, std::abs(v));
    if (maxAbs > 0) {
        const float k = peak / maxAbs;
        for (float& v : pcm.samples) v *= k;
    }
    if (!fadeEnds) return;
    // At most half the length, so the two fades cannot overlap in a short buffer. The factor is 0
    // at i = 0, which makes both end samples exactly zero.
    const size_t fade = std::min<size_t>(pcm.samples.size() / 2, 64);
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        pcm.samples[i] *= g;
        pcm.samples[pcm.samples.size() - 1 - i] *= g;
    }
}

std::vector<uint8_t> encodeVorbis(const Pcm& pcm, float quality) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5d0c0);  // fixed serial: reproducible files

    auto writePage = [&out](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };

    // A Vorbis stream opens with these three header packets; the flush after them makes the audio
    // start on a page of its own.
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // pos never passes the size, so this becomes 0 once the samples are used up. The
        // zero-length write below then tells the encoder that the input has ended.
        const size_t n = std::min(chunk, pcm.samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(pcm.samples.begin() + static_cast<long>(pos), pcm.samples.begin() + static_cast<long>(pos + n),
                      buffer[0]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Pages that are not yet full are flushed on this last pass. eos is set even if no page
        // carried the end mark, so the loop is sure to stop.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og) != 0) {
                writePage(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace assetgen
