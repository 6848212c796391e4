#pragma once
// Encodes a sine tone as an Ogg Vorbis file with libvorbisenc, so the audio
// tests decode real OGG data.
#include <string>

namespace testsupport {

// Mono, 44.1 kHz. Returns false when encoding or writing failed.
bool writeSineOgg(const std::string& path, double seconds, double frequency);

}  // namespace testsupport
