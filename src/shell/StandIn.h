#pragma once
// Stand-ins for the screens and popups that do not exist yet: a plain layer
// named after the screen with one label showing that name, so that a scene
// dump or a screenshot shows which screen would be running. It takes no
// touches and no keys.
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace shell {

// The named layer with its label in the middle of the design area.
engine::Node* standInLayer(const std::string& screenName);
// A scene holding standInLayer(screenName), made by the scene factory.
engine::Scene* standInScene(const std::string& screenName);

}  // namespace shell
