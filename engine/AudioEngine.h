#pragma once
// A simple audio engine over SDL_mixer: preload, one looping music track,
// effects, pause/resume of all, music volume. Every request also goes to an
// observer so tests and the runner see what played. Without an audio device
// (headless) requests are still observed and nothing is heard.
#include <functional>
#include <string>

namespace engine {

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Opens the audio device; false (and silence) when there is none.
    bool openDevice();
    void closeDevice();   // stops everything, frees loaded sounds

    void preloadMusic(const std::string& path);
    void preloadEffect(const std::string& path);

    void playMusic(const std::string& path, bool loop);
    void stopMusic();                 // keeps the data loaded
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    void setMusicVolume(float volume);   // 0.0 .. 1.0
    float getMusicVolume() const;

    // Returns an effect id (0 when nothing could play).
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    void pauseAll();    // music and effects
    void resumeAll();

    // Log lines: "effect PATH", "music PATH loop" (or without "loop"),
    // "music-stop", "music-volume 0.0", "pause-all", "resume-all",
    // "music-pause", "music-resume", "effects-pause", "effects-resume".
    using Observer = std::function<void(const std::string& line)>;
    void setObserver(Observer observer);

private:
    AudioEngine() = default;
    struct Impl;
    Impl* impl();
    Observer observer_;
    float musicVolume_ = 1.0f;
    bool musicPlaying_ = false;
};

}  // namespace engine
