#pragma once
// Whether the play clock runs: the puzzle scene reads it every second; a popup
// over the scene stops it while open, and the screens that close one start it
// again. One clock is handed to every scene and popup that shares it (the
// application's, or a test's own), so none of them reaches a global.

class PlayClock {
public:
    bool running() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

private:
    bool m_running = true;
};
