#pragma once
// A text dump of a node tree, one node a line, depth first, two spaces per
// level:
//   Sprite image=ingame/num_b5.png pos=100.0,200.0 world=100.0,200.0 size=40.0,40.0 z=7 tag=-1 visible=1 opacity=255 scale=1.0,1.0
// Labels show text="..." (with " and \ escaped, newlines as \n) instead of image=.
// world is the node's position in design space; numbers have one decimal.
#include <ostream>
#include <string>

namespace engine {

class Node;

void dumpScene(const Node* root, std::ostream& out);
std::string dumpSceneToString(const Node* root);
// The line of one node, without indentation or newline.
std::string describeNode(const Node& node);

}  // namespace engine
