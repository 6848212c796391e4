/*
 * Plays one music track and many effects through the platform's audio device, loading sounds on
 * first use and keeping them until the device closes. Requests for music, volume, pausing and
 * effects are first reported to the observer as text lines, then passed to the device if it is
 * open. With the device closed the music state is still tracked, while effects do not start.
 * Device state and loaded sounds live in a single Impl, which openDevice and closeDevice switch on
 * and off.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "engine/FileUtils.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

using SoundPtr = std::unique_ptr<platform::Sound>;

platform::AudioDevice& device() { return platform::audioDevice(); }

}  // namespace

// Owns the loaded sounds. They belong to the open device, so both maps are emptied before each
// close.
struct AudioEngine::Impl {
    bool deviceOpen = false;
    bool musicPaused = false;
    // Keyed by the path as requested, not by the resolved file, so two spellings of one file are
    // loaded separately.
    std::map<std::string, SoundPtr> music;
    std::map<std::string, SoundPtr> effects;
    // Shared by both kinds of failure and not emptied on close, so a path is complained about once
    // per process.
    std::set<std::string> reportedMissing;
    // Starts at 1 because playEffect returns 0 when nothing was played.
    unsigned nextEffectId = 1;

    // The device is made first, so it is still there when this goes at exit.
    Impl() { (void)device(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // At process exit: free the sounds while the mixer that made them is still open.
    ~Impl() {
        // A closed device means closeDevice has already freed the sounds, or none were ever
        // loaded.
        if (!deviceOpen) return;
        device().stopMusic();
        device().stopEffects();
        music.clear();
        effects.clear();
        device().close();
    }

    // The file behind a requested path, or empty (reported once) when no search path holds it.
    std::string resolve(const std::string& path) {
        std::string full = FileUtils::getInstance().fullPathForFilename(path);
        if (full.empty() || !FileUtils::getInstance().isFileExist(full)) {
            if (reportedMissing.insert(path).second) std::cerr << "audio: sound file not found: " << path << '\n';
            return {};
        }
        return full;
    }

    platform::Sound* loadMusic(const std::string& path) { return load(path, music, "music"); }
    platform::Sound* loadEffect(const std::string& path) { return load(path, effects, "effect"); }

    // Looks in the map first, then resolves the path and loads the file. The returned pointer is
    // borrowed and stays valid until the maps are cleared. Failures are not stored, so a later
    // call tries again, though silently.
    platform::Sound* load(const std::string& path, std::map<std::string, SoundPtr>& loaded, const char* what) {
        if (!deviceOpen) return nullptr;
        if (const auto it = loaded.find(path); it != loaded.end()) return it->second.get();
        const std::string full = resolve(path);
        if (full.empty()) return nullptr;
        // The map passed in also decides which loader runs; `what` only words the error message.
        SoundPtr sound = &loaded == &music ? device().loadMusic(full) : device().loadEffect(full);
        if (!sound) {
            if (reportedMissing.insert(path).second) {
                std::cerr << "audio: cannot load " << what << ' ' << path << ": " << device().lastError() << '\n';
            }
            return nullptr;
        }
        // Map elements do not move when others are inserted, so pointers handed out earlier stay
        // good.
        return loaded.emplace(path, std::move(sound)).first->second.get();
    }
};

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

// One engine per process, so its state can live beside it.
AudioEngine::Impl* AudioEngine::impl() {
    static Impl state;
    return &state;
}

// The cast only reaches the shared accessor, which touches no member of the engine.
const AudioEngine::Impl* AudioEngine::impl() const { return const_cast<AudioEngine*>(this)->impl(); }

void AudioEngine::setObserver(Observer observer) { observer_ = std::move(observer); }

void AudioEngine::notify(const std::string& line) const {
    if (observer_) observer_(line);
}

// Opening an open device succeeds and changes nothing. After a failure the state is untouched, so
// the call can be repeated.
bool AudioEngine::openDevice() {
    Impl& state = *impl();
    if (state.deviceOpen) return true;
    if (!device().open()) return false;
    // Hands over a volume that was set while the device was closed.
    device().setMusicVolume(musicVolume_);
    state.deviceOpen = true;
    state.musicPaused = false;
    return true;
}

void AudioEngine::closeDevice() {
    Impl& state = *impl();
    if (!state.deviceOpen) return;
    // Playback stops before the sounds are freed, since the device may still be reading them.
    device().stopMusic();
    device().stopEffects();
    state.music.clear();
    state.effects.clear();
    device().close();
    state.deviceOpen = false;
    state.musicPaused = false;
    musicPlaying_ = false;
}

bool AudioEngine::isDeviceOpen() const { return impl()->deviceOpen; }

// True for anything loaded, whether by preloading or by playing it once; false for every path
// after closeDevice.
bool AudioEngine::isPreloaded(const std::string& path) const {
    const Impl& state = *impl();
    return state.music.count(path) != 0 || state.effects.count(path) != 0;
}

void AudioEngine::preloadMusic(const std::string& path) { impl()->loadMusic(path); }

void AudioEngine::preloadEffect(const std::string& path) { impl()->loadEffect(path); }

void AudioEngine::playMusic(const std::string& path, bool loop) {
    // Sent before loading, so the observer hears of the request even when the file turns out to be
    // missing.
    notify(loop ? "music " + path + " loop" : "music " + path);
    Impl& state = *impl();
    state.musicPaused = false;
    if (!state.deviceOpen) {
        // Without a device the request stands for the music that would play.
        musicPlaying_ = true;
        return;
    }
    platform::Sound* music = state.loadMusic(path);
    musicPlaying_ = music != nullptr && device().playMusic(*music, loop);
}

void AudioEngine::stopMusic() {
    notify("music-stop");
    Impl& state = *impl();
    if (state.deviceOpen) device().stopMusic();
    state.musicPaused = false;
    musicPlaying_ = false;
}

void AudioEngine::pauseMusic() {
    notify("music-pause");
    pauseMusicQuietly();
}

void AudioEngine::resumeMusic() {
    notify("music-resume");
    resumeMusicQuietly();
}

// Does the work of pauseMusic without a line, so that pauseAll reports one line instead of two.
void AudioEngine::pauseMusicQuietly() {
    Impl& state = *impl();
    if (state.deviceOpen) device().pauseMusic();
    // Pausing while nothing plays leaves the flag false, so music is not taken for paused later.
    state.musicPaused = musicPlaying_;
}

void AudioEngine::resumeMusicQuietly() {
    Impl& state = *impl();
    if (state.deviceOpen) device().resumeMusic();
    state.musicPaused = false;
}

// musicPlaying_ records what was asked for; an open device has the last word. Without a device,
// music counts as playing until stopMusic, even while paused.
bool AudioEngine::isMusicPlaying() const {
    const Impl& state = *impl();
    if (!musicPlaying_) return false;
    // A track that was not looped ends by itself on a real device.
    if (state.deviceOpen && !device().musicPlaying()) return false;
    return true;
}

bool AudioEngine::isMusicPaused() const { return isMusicPlaying() && impl()->musicPaused; }

void AudioEngine::setMusicVolume(float volume) {
    // NaN is tested first because clamp would let it through. A volume of 1.7 becomes 1 and -0.5
    // becomes 0.
    musicVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    char line[32];
    // Only the reported text is rounded: 0.37 is sent as "music-volume 0.4", but the device gets
    // 0.37.
    std::snprintf(line, sizeof line, "music-volume %.1f", static_cast<double>(musicVolume_));
    notify(line);
    if (impl()->deviceOpen) device().setMusicVolume(musicVolume_);
}

float AudioEngine::getMusicVolume() const { return musicVolume_; }

// Returns a new id for each effect that starts, or 0 when the device is closed, the sound cannot
// be loaded or the device refuses it. Failed attempts use up no id.
unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // The device cannot change pitch; effects play at their own speed.
    static_cast<void>(pitch);
    notify("effect " + path);
    Impl& state = *impl();
    platform::Sound* effect = state.loadEffect(path);
    if (effect == nullptr) return 0;
    // A NaN gain counts as 1 and a NaN pan as the centre. Pan is limited to -1..1, while gain goes
    // to the device as given.
    const float volume = std::isnan(gain) ? 1.0f : gain;
    const float side = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    if (!device().playEffect(*effect, loop, volume, side)) return 0;
    return state.nextEffectId++;
}

void AudioEngine::pauseAllEffects() {
    notify("effects-pause");
    if (impl()->deviceOpen) device().pauseEffects();
}

void AudioEngine::resumeAllEffects() {
    notify("effects-resume");
    if (impl()->deviceOpen) device().resumeEffects();
}

void AudioEngine::stopAllEffects() {
    if (impl()->deviceOpen) device().stopEffects();
}

void AudioEngine::pauseAll() {
    notify("pause-all");
    pauseMusicQuietly();
    if (impl()->deviceOpen) device().pauseEffects();
}

void AudioEngine::resumeAll() {
    // The observer gets this single line in place of music-resume and effects-resume.
    notify("resume-all");
    resumeMusicQuietly();
    if (impl()->deviceOpen) device().resumeEffects();
}

}  // namespace engine
