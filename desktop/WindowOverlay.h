#pragma once
// What the desktop host draws over every scene (its notices, the key focus,
// the keys help): children of the director's notification node, each part
// under its own tag.
namespace engine {
class Node;
}

namespace desktop {

// The part of that tag, made (and the overlay put over the scenes) on first use.
engine::Node* overlayPart(int tag);
// The part of that tag; nullptr when there is none.
engine::Node* findOverlayPart(int tag);

}  // namespace desktop
