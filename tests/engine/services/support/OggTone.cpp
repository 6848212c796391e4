/*
 * Synthesises samples in blocks and passes them through the libvorbis chain: analysis buffer,
 * block, bitrate manager, packet, Ogg page, file. The three header packets are flushed onto pages
 * ahead of the audio, since a Vorbis stream must open with them. The `ok` flag carries a failed
 * write out of the nested loops, so the codec state is cleared in one place at the end.
 */
#include "support/OggTone.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace testsupport {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool writePage(std::FILE* out, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) ==
               static_cast<std::size_t>(page.body_len);
}

}  // namespace

bool writeSineOgg(const std::string& path, double seconds, double frequency) {
    constexpr long kRate = 44100;
    const std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
    if (!out) return false;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number tells logical streams in one file apart; with a single stream a constant
    // will do.
    ogg_stream_init(&stream, 20240601);

    bool ok = true;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ok && ogg_stream_flush(&stream, &page) != 0) ok = writePage(out.get(), page);

    const long total = static_cast<long>(seconds * kRate);
    long written = 0;
    bool finished = false;
    bool endSignalled = false;
    while (ok && !finished && !endSignalled) {
        // Half a second is 22050 samples: 21 blocks of 1024, one of 546, then a count of 0, which
        // takes the end-of-stream branch. A zero or negative length goes there at once.
        const long count = std::min<long>(1024, total - written);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                // Time comes from the absolute sample index, so the phase runs on unbroken from
                // one block to the next.
                const double t = static_cast<double>(written + i) / kRate;
                buffer[0][i] = static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * frequency * t));
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            written += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream: the loop below drains the rest
            endSignalled = true;
        }
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ok && ogg_stream_pageout(&stream, &page) != 0) {
                    ok = writePage(out.get(), page);
                    // The page carrying the end-of-stream mark is the last one; without it the
                    // result is false even if every write succeeded.
                    if (ogg_page_eos(&page) != 0) finished = true;
                }
            }
        }
    }

    // Cleared in reverse order of set-up, because the block refers to the dsp state and that to
    // `info`.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok && finished;
}

}  // namespace testsupport
