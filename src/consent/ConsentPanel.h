#pragma once
// What the consent scene and the consent popup both show: a black backdrop
// over the window, the panel, the consent title and text, and the details
// button. All texts are in the pictures. Sizes and places come from the
// layer they are added to, a full-window layer.
namespace engine {
class Layer;
class Sprite;
}  // namespace engine
class Button;

namespace consent {

inline constexpr const char* kPanelImage = "res/gdpr/board.webp";
inline constexpr const char* kTitleImage = "res/gdpr/title_gdpr.webp";
inline constexpr const char* kTextImage = "res/gdpr/content_gdpr.webp";
inline constexpr const char* kDetailImage = "res/gdpr/learnmore.webp";

// Panel and texts at z 5, the backdrop below them.
inline constexpr int kPanelZ = 5;
// Buttons at z 10.
inline constexpr int kButtonZ = 10;

struct PanelParts {
    engine::Sprite* title = nullptr;
    engine::Sprite* text = nullptr;
};

// Adds the backdrop (with the given opacity), the panel, the title and the text.
PanelParts addConsentPanel(engine::Layer& layer, unsigned char backdropOpacity);

// Places a button at a fraction of the layer's size (z 10) and adds it to the layer.
void placeButton(engine::Layer& layer, Button* button, float xFraction, float yFraction);

}  // namespace consent
