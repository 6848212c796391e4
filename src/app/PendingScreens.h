#pragma once
// Stand-ins for the screens that do not exist yet: the main menu. Each is a
// plain scene with one label naming the screen, so a scene dump shows which
// screen is running. They stand in until those screens exist and are then
// replaced by the real factories at their call sites.
#include <string>

namespace engine {
class Scene;
}

namespace pending {

// A scene whose layer shows `screenName` as a label in the middle.
engine::Scene* placeholderScene(const std::string& screenName);

engine::Scene* mainMenuScene();   // stands in for MainMenu::scene()

}  // namespace pending
