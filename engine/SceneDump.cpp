/*
 * Turns a node tree into stable, line-based text. dumpSceneToString() wraps dumpScene(), which
 * starts a recursion that writes a parent before its children, in the order getChildren() gives
 * them. Each line comes from describeNode(), and its fractional values pass through one rounding
 * helper so that equal layouts print alike. A null root yields no output.
 */
#include "engine/SceneDump.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

std::string number(float value) {
    // The largest float has 39 integer digits, so sign, point, decimal and terminator fit.
    char buffer[64];
    double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
    // For example, -0.04 becomes -0.4 and rounds to -0.0, which compares equal to 0.0 and is
    // replaced by the positive zero.
    if (rounded == 0.0) rounded = 0.0;  // no "-0.0"
    std::snprintf(buffer, sizeof buffer, "%.1f", rounded);
    return buffer;
}

std::string pair(float a, float b) { return number(a) + "," + number(b); }

// Escaping line breaks keeps a multi-line label on its node's single line.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

void dumpNode(const Node& node, int depth, std::ostream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << describeNode(node) << '\n';
    for (const Node* child : node.getChildren()) dumpNode(*child, depth + 1, out);
}

}  // namespace

std::string describeNode(const Node& node) {
    std::string line = node.kindName();
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        line += " text=" + quoted(label->getString());
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node); sprite && !sprite->getFileName().empty()) {
        line += " image=" + sprite->getFileName();
    }
    // A position is relative to the parent, so the parent does the conversion; a root's position
    // is already its world position.
    const Vec2 world =
        node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
    line += " pos=" + pair(node.getPositionX(), node.getPositionY());
    line += " world=" + pair(world.x, world.y);
    line += " size=" + pair(node.getContentSize().width, node.getContentSize().height);
    line += " z=" + std::to_string(node.getLocalZOrder());
    line += " tag=" + std::to_string(node.getTag());
    line += std::string(" visible=") + (node.isVisible() ? "1" : "0");
    line += " opacity=" + std::to_string(static_cast<int>(node.getOpacity()));
    line += " scale=" + pair(node.getScaleX(), node.getScaleY());
    return line;
}

void dumpScene(const Node* root, std::ostream& out) {
    if (root) dumpNode(*root, 0, out);
}

std::string dumpSceneToString(const Node* root) {
    std::ostringstream out;
    dumpScene(root, out);
    return out.str();
}

}  // namespace engine
