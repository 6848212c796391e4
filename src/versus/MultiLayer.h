#pragma once
// The versus intro over the puzzle scene: both players' panels slide in, and
// once a second the intro reports itself ready to the host, waits for the
// match's stage and gives up after 16 seconds without one.
#include "engine/Layer.h"
#include "engine/Types.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class PlayClock;

class MultiLayer : public engine::Layer {
public:
    static constexpr float kTickSeconds = 1.0f;
    static constexpr int kReadyAfterTicks = 3;  // 50 goes out on the fourth tick
    static constexpr int kGiveUpTicks = 16;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kSlideOvershoot = 40.0f;

    // The intro holds the scene's play clock while it runs.
    static MultiLayer* create(PlayClock& clock) {
        return engine::createAutoreleasedWith<MultiLayer>(&MultiLayer::initWith, clock);
    }
    MultiLayer() = default;
    ~MultiLayer() override;

    bool initWith(PlayClock& clock);
    bool init() override;
    const char* kindName() const override { return "MultiLayer"; }

    // Builds both information panels and slides them in.
    void vsAnimation();
    // The end of the slide: the "vs" mark and its sound.
    void createVs(engine::Ref* sender);
    // The one-second tick.
    void updateGame(float dt);

    int m_iTick = 0;
    bool m_bReadySent = false;
    engine::Size m_winSize;

private:
    PlayClock* m_clock = nullptr;
    engine::Node* buildPanel(const std::string& nation, const std::string& name, int wins, int losses);
};
