#pragma once
// A simple audio engine over the platform's audio device: preload, one looping music track,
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
    void closeDevice();  // stops everything, frees loaded sounds
    bool isDeviceOpen() const;
    // Whether a sound of that path is loaded (preloads need an open device).
    bool isPreloaded(const std::string& path) const;

    void preloadMusic(const std::string& path);
    void preloadEffect(const std::string& path);

    // Sounds are looked up through FileUtils. Loading happens at preload or at the
    // first play; a file that is missing or does not decode is reported once on
    // stderr and plays nothing.
    void playMusic(const std::string& path, bool loop);
    void stopMusic();  // keeps the data loaded
    void pauseMusic();
    void resumeMusic();
    // True from playMusic until stopMusic (paused music counts as playing). With
    // a device the track must really be playing; without one the request counts.
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    void setMusicVolume(float volume);  // 0.0 .. 1.0
    float getMusicVolume() const;

    // Returns an effect id (0 when nothing could play, as always without a device).
    // The device has no pitch control: pitch is accepted and ignored.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();  // not reported to the observer

    void pauseAll();  // music and effects
    void resumeAll();

    // Log lines: "effect PATH", "music PATH loop" (or without "loop"),
    // "music-stop", "music-volume 0.0", "pause-all", "resume-all",
    // "music-pause", "music-resume", "effects-pause", "effects-resume".
    // Preloads are not reported. pauseAll/resumeAll report only their own line.
    using Observer = std::function<void(const std::string& line)>;
    void setObserver(Observer observer);

private:
    AudioEngine() = default;
    struct Impl;
    Impl* impl();
    const Impl* impl() const;
    void notify(const std::string& line) const;
    void pauseMusicQuietly();
    void resumeMusicQuietly();
    Observer observer_;
    float musicVolume_ = 1.0f;
    bool musicPlaying_ = false;
};

}  // namespace engine
