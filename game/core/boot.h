#pragma once
// Creates the global services under the tree's root, in the order they depend on each other.
namespace zd {
class Node;
}

namespace zd::game {

void install_services(Node* root);

}  // namespace zd::game
