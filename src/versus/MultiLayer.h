#pragma once
// The versus intro over the puzzle scene: both players' panels slide in, and
// once a second the intro reports itself ready to the host, waits for the
// match's stage and gives up after 16 seconds without one.
#include <optional>

#include "engine/Layer.h"
#include "engine/Types.h"
#include "shell/Services.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class MultiLayer : public engine::Layer {
public:
    static constexpr float kTickSeconds = 1.0f;
    static constexpr int kReadyAfterTicks = 3;  // 50 goes out on the fourth tick
    static constexpr int kGiveUpTicks = 16;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kSlideOvershoot = 40.0f;

    // Built with the puzzle scene's services: the intro holds its play clock
    // while it runs and reads both players' records from its store and bridge.
    static MultiLayer* create(const shell::Services& services) {
        return engine::createAutoreleasedWith<MultiLayer>(&MultiLayer::initWith, services);
    }
    MultiLayer() = default;
    ~MultiLayer() override;

    bool initWith(const shell::Services& services);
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
    std::optional<shell::Services> m_services;
    engine::Node* buildPanel(const std::string& nation, const std::string& name, int wins, int losses);
};
