#pragma once
// The sound service: preloads every sound once and plays effects and the
// looping background music through the audio engine, obeying the player's
// sound setting (read from the save store at every call; no copy kept).
#include <string>

#include "engine/Ref.h"

class hSound : public engine::Ref {
public:
    // The process-wide service, created and initialised on first use.
    static hSound* SharedInstance();
    // Tests only: the next SharedInstance() is a new service, preloading again.
    static void ResetForTests();

    ~hSound() override;

    // One play of an effect while sound is on; nothing while it is off.
    void Sound_Etc(std::string path);
    // Looping background music while sound is on; while it is off the music
    // volume goes to 0.0 and nothing starts.
    void Sound_Bg(std::string path);
    // Stops the background music (its data stays loaded), whatever the setting.
    void Sound_StopBg();

    // The main menu has started the title music.
    bool m_bTitleBgm = false;

private:
    hSound() = default;
    bool init();
};
