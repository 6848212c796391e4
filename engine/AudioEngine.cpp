#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "engine/FileUtils.h"

namespace engine {

namespace {

struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

constexpr int kChannels = 16;

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

struct AudioEngine::Impl {
    bool deviceOpen = false;
    bool musicPaused = false;
    std::map<std::string, MusicPtr> music;
    std::map<std::string, ChunkPtr> effects;
    std::set<std::string> reportedMissing;
    unsigned nextEffectId = 1;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // At process exit: free the sounds while the mixer that made them is still open.
    ~Impl() {
        if (!deviceOpen) return;
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        music.clear();
        effects.clear();
        Mix_CloseAudio();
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

    Mix_Music* loadMusic(const std::string& path) {
        if (!deviceOpen) return nullptr;
        if (const auto it = music.find(path); it != music.end()) return it->second.get();
        const std::string full = resolve(path);
        if (full.empty()) return nullptr;
        MusicPtr loaded(Mix_LoadMUS(full.c_str()));
        if (!loaded) {
            if (reportedMissing.insert(path).second) {
                std::cerr << "audio: cannot load music " << path << ": " << Mix_GetError() << '\n';
            }
            return nullptr;
        }
        return music.emplace(path, std::move(loaded)).first->second.get();
    }

    Mix_Chunk* loadEffect(const std::string& path) {
        if (!deviceOpen) return nullptr;
        if (const auto it = effects.find(path); it != effects.end()) return it->second.get();
        const std::string full = resolve(path);
        if (full.empty()) return nullptr;
        ChunkPtr loaded(Mix_LoadWAV(full.c_str()));
        if (!loaded) {
            if (reportedMissing.insert(path).second) {
                std::cerr << "audio: cannot load effect " << path << ": " << Mix_GetError() << '\n';
            }
            return nullptr;
        }
        return effects.emplace(path, std::move(loaded)).first->second.get();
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

const AudioEngine::Impl* AudioEngine::impl() const { return const_cast<AudioEngine*>(this)->impl(); }

void AudioEngine::setObserver(Observer observer) { observer_ = std::move(observer); }

void AudioEngine::notify(const std::string& line) const {
    if (observer_) observer_(line);
}

bool AudioEngine::openDevice() {
    Impl& state = *impl();
    if (state.deviceOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    state.deviceOpen = true;
    state.musicPaused = false;
    return true;
}

void AudioEngine::closeDevice() {
    Impl& state = *impl();
    if (!state.deviceOpen) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    state.music.clear();
    state.effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.deviceOpen = false;
    state.musicPaused = false;
    musicPlaying_ = false;
}

bool AudioEngine::isDeviceOpen() const { return impl()->deviceOpen; }

bool AudioEngine::isPreloaded(const std::string& path) const {
    const Impl& state = *impl();
    return state.music.count(path) != 0 || state.effects.count(path) != 0;
}

void AudioEngine::preloadMusic(const std::string& path) { impl()->loadMusic(path); }

void AudioEngine::preloadEffect(const std::string& path) { impl()->loadEffect(path); }

void AudioEngine::playMusic(const std::string& path, bool loop) {
    notify(loop ? "music " + path + " loop" : "music " + path);
    Impl& state = *impl();
    state.musicPaused = false;
    if (!state.deviceOpen) {
        // Without a device the request stands for the music that would play.
        musicPlaying_ = true;
        return;
    }
    Mix_Music* music = state.loadMusic(path);
    musicPlaying_ = music != nullptr && Mix_PlayMusic(music, loop ? -1 : 0) == 0;
}

void AudioEngine::stopMusic() {
    notify("music-stop");
    Impl& state = *impl();
    if (state.deviceOpen) Mix_HaltMusic();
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

void AudioEngine::pauseMusicQuietly() {
    Impl& state = *impl();
    if (state.deviceOpen) Mix_PauseMusic();
    state.musicPaused = musicPlaying_;
}

void AudioEngine::resumeMusicQuietly() {
    Impl& state = *impl();
    if (state.deviceOpen) Mix_ResumeMusic();
    state.musicPaused = false;
}

bool AudioEngine::isMusicPlaying() const {
    const Impl& state = *impl();
    if (!musicPlaying_) return false;
    // A track that was not looped ends by itself on a real device.
    if (state.deviceOpen && Mix_PlayingMusic() == 0) return false;
    return true;
}

bool AudioEngine::isMusicPaused() const { return isMusicPlaying() && impl()->musicPaused; }

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    char line[32];
    std::snprintf(line, sizeof line, "music-volume %.1f", static_cast<double>(musicVolume_));
    notify(line);
    if (impl()->deviceOpen) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

float AudioEngine::getMusicVolume() const { return musicVolume_; }

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // SDL_mixer cannot change pitch; effects play at their own speed.
    static_cast<void>(pitch);
    notify("effect " + path);
    Impl& state = *impl();
    Mix_Chunk* chunk = state.loadEffect(path);
    if (chunk == nullptr) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;
    Mix_Volume(channel, mixerVolume(std::isnan(gain) ? 1.0f : gain));
    const float side = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - side)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + side)));
    Mix_SetPanning(channel, left, right);
    return state.nextEffectId++;
}

void AudioEngine::pauseAllEffects() {
    notify("effects-pause");
    if (impl()->deviceOpen) Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
    notify("effects-resume");
    if (impl()->deviceOpen) Mix_Resume(-1);
}

void AudioEngine::stopAllEffects() {
    if (impl()->deviceOpen) Mix_HaltChannel(-1);
}

void AudioEngine::pauseAll() {
    notify("pause-all");
    pauseMusicQuietly();
    if (impl()->deviceOpen) Mix_Pause(-1);
}

void AudioEngine::resumeAll() {
    notify("resume-all");
    resumeMusicQuietly();
    if (impl()->deviceOpen) Mix_Resume(-1);
}

}  // namespace engine
