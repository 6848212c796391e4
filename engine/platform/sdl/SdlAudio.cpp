// Sound through SDL_mixer: one music track, effects on 16 channels.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"

namespace engine::platform {
namespace {

constexpr int kChannels = 16;

// libasound's error handler: file, line, function, error number, format, ...
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA writes a handful of error lines while
// SDL looks for a device; the caller says once that there is no sound. SDL
// loads the same library, so the handler set here is the one it uses; the
// library stays loaded for it.
void quietAlsa() {
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa == nullptr) return false;
        using SetHandler = int (*)(AlsaErrorHandler);
        auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        if (set != nullptr) set(&ignoreAlsaError);
        return true;
    }();
    (void)done;
}

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class MixMusic : public Sound {
public:
    explicit MixMusic(Mix_Music* music) : music(music) {}
    ~MixMusic() override { Mix_FreeMusic(music); }
    MixMusic(const MixMusic&) = delete;
    MixMusic& operator=(const MixMusic&) = delete;
    Mix_Music* music;
};

class MixChunk : public Sound {
public:
    explicit MixChunk(Mix_Chunk* chunk) : chunk(chunk) {}
    ~MixChunk() override { Mix_FreeChunk(chunk); }
    MixChunk(const MixChunk&) = delete;
    MixChunk& operator=(const MixChunk&) = delete;
    Mix_Chunk* chunk;
};

class SdlAudioDevice : public AudioDevice {
public:
    bool open() override {
        quietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        open_ = true;
        return true;
    }

    void close() override {
        if (!open_) return;
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

    std::unique_ptr<Sound> loadMusic(const std::string& fullPath) override {
        Mix_Music* music = Mix_LoadMUS(fullPath.c_str());
        if (music == nullptr) return nullptr;
        return std::make_unique<MixMusic>(music);
    }

    std::unique_ptr<Sound> loadEffect(const std::string& fullPath) override {
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        if (chunk == nullptr) return nullptr;
        return std::make_unique<MixChunk>(chunk);
    }

    std::string lastError() const override { return Mix_GetError(); }

    bool playMusic(Sound& music, bool loop) override {
        return Mix_PlayMusic(static_cast<MixMusic&>(music).music, loop ? -1 : 0) == 0;
    }
    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    bool musicPlaying() const override { return Mix_PlayingMusic() != 0; }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(mixerVolume(volume)); }

    bool playEffect(Sound& effect, bool loop, float gain, float pan) override {
        const int channel = Mix_PlayChannel(-1, static_cast<MixChunk&>(effect).chunk, loop ? -1 : 0);
        if (channel < 0) return false;
        Mix_Volume(channel, mixerVolume(gain));
        const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
        const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
        Mix_SetPanning(channel, left, right);
        return true;
    }
    void pauseEffects() override { Mix_Pause(-1); }
    void resumeEffects() override { Mix_Resume(-1); }
    void stopEffects() override { Mix_HaltChannel(-1); }

private:
    bool open_ = false;
};

}  // namespace

AudioDevice& audioDevice() {
    static SdlAudioDevice device;
    return device;
}

}  // namespace engine::platform
