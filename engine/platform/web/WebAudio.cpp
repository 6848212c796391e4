// Sounds through Web Audio: the page's audio context is made at open and
// starts on the first tap or key (browsers keep it silent until a gesture).
// A sound is decoded by the browser from the file's bytes; one that is still
// decoding when it is asked to play starts as soon as it is ready (music) or
// is skipped (effects, which would come late).
#include <emscripten.h>

#include <memory>

#include "engine/platform/Platform.h"

EM_JS(int, web_audio_open, (), { return Module.webPlatform.audio.open() ? 1 : 0; });
EM_JS(void, web_audio_close, (), { Module.webPlatform.audio.close(); });
// A sound id (> 0) for the file's bytes; 0 when they cannot be read.
EM_JS(int, web_audio_load, (const char* path), { return Module.webPlatform.audio.load(UTF8ToString(path)); });
EM_JS(void, web_audio_unload, (int id), { Module.webPlatform.audio.unload(id); });
EM_JS(int, web_audio_play_music, (int id, int loop), { return Module.webPlatform.audio.playMusic(id, loop !== 0) ? 1 : 0; });
EM_JS(void, web_audio_stop_music, (), { Module.webPlatform.audio.stopMusic(); });
EM_JS(void, web_audio_pause_music, (), { Module.webPlatform.audio.pauseMusic(); });
EM_JS(void, web_audio_resume_music, (), { Module.webPlatform.audio.resumeMusic(); });
EM_JS(int, web_audio_music_playing, (), { return Module.webPlatform.audio.musicPlaying() ? 1 : 0; });
EM_JS(void, web_audio_music_volume, (float volume), { Module.webPlatform.audio.setMusicVolume(volume); });
EM_JS(int, web_audio_play_effect, (int id, int loop, float gain, float pan), {
    return Module.webPlatform.audio.playEffect(id, loop !== 0, gain, pan) ? 1 : 0;
});
EM_JS(void, web_audio_pause_effects, (), { Module.webPlatform.audio.pauseEffects(); });
EM_JS(void, web_audio_resume_effects, (), { Module.webPlatform.audio.resumeEffects(); });
EM_JS(void, web_audio_stop_effects, (), { Module.webPlatform.audio.stopEffects(); });

namespace engine::platform {
namespace {

class BrowserSound : public Sound {
public:
    explicit BrowserSound(int id) : id_(id) {}
    ~BrowserSound() override { web_audio_unload(id_); }
    BrowserSound(const BrowserSound&) = delete;
    BrowserSound& operator=(const BrowserSound&) = delete;
    int id() const { return id_; }

private:
    int id_;
};

int idOf(Sound& sound) { return static_cast<BrowserSound&>(sound).id(); }

class BrowserAudio : public AudioDevice {
public:
    bool open() override { return web_audio_open() != 0; }
    void close() override { web_audio_close(); }
    std::unique_ptr<Sound> loadMusic(const std::string& fullPath) override { return load(fullPath); }
    std::unique_ptr<Sound> loadEffect(const std::string& fullPath) override { return load(fullPath); }
    std::string lastError() const override { return error_; }

    bool playMusic(Sound& music, bool loop) override { return web_audio_play_music(idOf(music), loop ? 1 : 0) != 0; }
    void stopMusic() override { web_audio_stop_music(); }
    void pauseMusic() override { web_audio_pause_music(); }
    void resumeMusic() override { web_audio_resume_music(); }
    bool musicPlaying() const override { return web_audio_music_playing() != 0; }
    void setMusicVolume(float volume) override { web_audio_music_volume(volume); }

    bool playEffect(Sound& effect, bool loop, float gain, float pan) override {
        return web_audio_play_effect(idOf(effect), loop ? 1 : 0, gain, pan) != 0;
    }
    void pauseEffects() override { web_audio_pause_effects(); }
    void resumeEffects() override { web_audio_resume_effects(); }
    void stopEffects() override { web_audio_stop_effects(); }

private:
    std::unique_ptr<Sound> load(const std::string& path) {
        const int id = web_audio_load(path.c_str());
        if (id <= 0) {
            error_ = "cannot read " + path;
            return nullptr;
        }
        return std::make_unique<BrowserSound>(id);
    }
    std::string error_;
};

}  // namespace

AudioDevice& audioDevice() {
    static BrowserAudio audio;
    return audio;
}

}  // namespace engine::platform
