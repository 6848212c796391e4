// Sound through SDL_mixer: one music track, effects on 16 channels.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/LateLibrary.h"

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
    // A static local's initialiser runs once, so later calls of open() do not install the handler
    // again.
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

// SDL_mixer's scale ends at MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64. The clamp also
// matters below zero: SDL_mixer takes a negative volume as a question and leaves the setting
// unchanged.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The SDL_mixer functions used, looked up once the library is open.
struct MixApi {
    // The address found by name is cast to the pointer's type unchecked, so each signature here
    // must match the one in SDL_mixer's header.
    int (*init)(int) = nullptr;
    void (*quit)() = nullptr;
    int (*openAudio)(int, Uint16, int, int) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*allocateChannels)(int) = nullptr;
    Mix_Music* (*loadMus)(const char*) = nullptr;
    void (*freeMusic)(Mix_Music*) = nullptr;
    Mix_Chunk* (*loadWavRw)(SDL_RWops*, int) = nullptr;
    void (*freeChunk)(Mix_Chunk*) = nullptr;
    int (*playMusic)(Mix_Music*, int) = nullptr;
    int (*haltMusic)() = nullptr;
    void (*pauseMusic)() = nullptr;
    void (*resumeMusic)() = nullptr;
    int (*playingMusic)() = nullptr;
    int (*volumeMusic)(int) = nullptr;
    int (*playChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*volume)(int, int) = nullptr;
    int (*setPanning)(int, Uint8, Uint8) = nullptr;
    void (*pause)(int) = nullptr;
    void (*resume)(int) = nullptr;
    int (*haltChannel)(int) = nullptr;
};

// Nullptr when SDL_mixer cannot be opened (then there is no sound output).
const MixApi* mixer() {
    // The outcome of the first call is kept for the whole process, failure included: a library
    // that could not be opened is not tried again.
    static const std::optional<MixApi> api = []() -> std::optional<MixApi> {
        // Kept open for the rest of the process: sounds may be loaded at any time.
        std::string why;
        void* library = openLibrary("libSDL2_mixer-2.0.so.0", why);
        if (library == nullptr) return std::nullopt;
        MixApi found;
        // The chain stops at the first name not found, and the table is then discarded whole, so
        // callers need not test single pointers.
        const bool all =
            lookUp(library, "Mix_Init", found.init) && lookUp(library, "Mix_Quit", found.quit) &&
            lookUp(library, "Mix_OpenAudio", found.openAudio) && lookUp(library, "Mix_CloseAudio", found.closeAudio) &&
            lookUp(library, "Mix_AllocateChannels", found.allocateChannels) &&
            lookUp(library, "Mix_LoadMUS", found.loadMus) && lookUp(library, "Mix_FreeMusic", found.freeMusic) &&
            lookUp(library, "Mix_LoadWAV_RW", found.loadWavRw) && lookUp(library, "Mix_FreeChunk", found.freeChunk) &&
            lookUp(library, "Mix_PlayMusic", found.playMusic) && lookUp(library, "Mix_HaltMusic", found.haltMusic) &&
            lookUp(library, "Mix_PauseMusic", found.pauseMusic) &&
            lookUp(library, "Mix_ResumeMusic", found.resumeMusic) &&
            lookUp(library, "Mix_PlayingMusic", found.playingMusic) &&
            lookUp(library, "Mix_VolumeMusic", found.volumeMusic) &&
            lookUp(library, "Mix_PlayChannelTimed", found.playChannelTimed) &&
            lookUp(library, "Mix_Volume", found.volume) && lookUp(library, "Mix_SetPanning", found.setPanning) &&
            lookUp(library, "Mix_Pause", found.pause) && lookUp(library, "Mix_Resume", found.resume) &&
            lookUp(library, "Mix_HaltChannel", found.haltChannel);
        if (!all) return std::nullopt;
        return found;
    }();
    return api ? &*api : nullptr;
}

// Requires that mixer() is not null; open() checks this before its own first use of the table.
const MixApi& mix() { return *mixer(); }

// Owns the music handle and frees it on destruction. Copying is ruled out because two owners would
// free the same handle.
class MixMusic : public Sound {
public:
    explicit MixMusic(Mix_Music* music) : music(music) {}
    ~MixMusic() override { mix().freeMusic(music); }
    MixMusic(const MixMusic&) = delete;
    MixMusic& operator=(const MixMusic&) = delete;
    Mix_Music* music;
};

// The counterpart for effects, with the same sole ownership of its chunk.
class MixChunk : public Sound {
public:
    explicit MixChunk(Mix_Chunk* chunk) : chunk(chunk) {}
    ~MixChunk() override { mix().freeChunk(chunk); }
    MixChunk(const MixChunk&) = delete;
    MixChunk& operator=(const MixChunk&) = delete;
    Mix_Chunk* chunk;
};

// The methods other than open, close and lastError go through mix() unchecked, so they are for use
// after open() has succeeded. Music and effects are separate kinds of Sound: each play method
// casts to the class its own load method returns.
class SdlAudioDevice : public AudioDevice {
public:
    bool open() override {
        quietAlsa();
        if (mixer() == nullptr) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        mix().init(MIX_INIT_OGG);
        // Two output channels and a buffer of 1024 sample frames, about 23 ms at 44100 Hz. On
        // failure the two earlier steps are undone in reverse, so open() leaves nothing half
        // started.
        if (mix().openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            mix().quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // These are the channels playEffect draws from; with all of them busy, a further effect is
        // refused.
        mix().allocateChannels(kChannels);
        open_ = true;
        return true;
    }

    void close() override {
        // Makes a second close, or one after a failed open, do nothing, so SDL's count of audio
        // users is not lowered twice.
        if (!open_) return;
        mix().closeAudio();
        mix().quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

    std::unique_ptr<Sound> loadMusic(const std::string& fullPath) override {
        Mix_Music* music = mix().loadMus(fullPath.c_str());
        if (music == nullptr) return nullptr;
        return std::make_unique<MixMusic>(music);
    }

    std::unique_ptr<Sound> loadEffect(const std::string& fullPath) override {
        // The final 1 hands the file stream to SDL_mixer, which closes it whether or not loading
        // succeeds.
        Mix_Chunk* chunk = mix().loadWavRw(SDL_RWFromFile(fullPath.c_str(), "rb"), 1);
        if (chunk == nullptr) return nullptr;
        return std::make_unique<MixChunk>(chunk);
    }

    std::string lastError() const override { return SDL_GetError(); }  // SDL_mixer reports through SDL

    bool playMusic(Sound& music, bool loop) override {
        // The sound must come from loadMusic, as the cast is not checked. A loop count of -1
        // repeats without end, and 0 plays once.
        return mix().playMusic(static_cast<MixMusic&>(music).music, loop ? -1 : 0) == 0;
    }
    void stopMusic() override { mix().haltMusic(); }
    void pauseMusic() override { mix().pauseMusic(); }
    void resumeMusic() override { mix().resumeMusic(); }
    // SDL_mixer counts paused music as playing, so this stays true between pauseMusic and
    // resumeMusic.
    bool musicPlaying() const override { return mix().playingMusic() != 0; }
    void setMusicVolume(float volume) override { mix().volumeMusic(mixerVolume(volume)); }

    bool playEffect(Sound& effect, bool loop, float gain, float pan) override {
        // The first -1 asks for any free channel, and the last sets no time limit. A negative
        // result means that the effect did not start.
        const int channel = mix().playChannelTimed(-1, static_cast<MixChunk&>(effect).chunk, loop ? -1 : 0, -1);
        if (channel < 0) return false;
        // Volume and panning stay with the channel, not the sound, so both are set for each play;
        // otherwise an effect would inherit them from the channel's previous one.
        mix().volume(channel, mixerVolume(gain));
        // Expects pan from -1 (left) to 1 (right). Only the far side is turned down: 0.5 gives
        // left 128 and right 255, while 0 leaves both at 255.
        const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
        const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
        mix().setPanning(channel, left, right);
        return true;
    }
    // Channel -1 stands for all effect channels; music is played apart from them and goes on.
    void pauseEffects() override { mix().pause(-1); }
    void resumeEffects() override { mix().resume(-1); }
    void stopEffects() override { mix().haltChannel(-1); }

private:
    bool open_ = false;
};

}  // namespace

AudioDevice& audioDevice() {
    // Built at the first call and shared by all callers. Building it touches no sound hardware;
    // that waits for open().
    static SdlAudioDevice device;
    return device;
}

}  // namespace engine::platform
