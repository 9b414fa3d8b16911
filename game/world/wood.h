#pragma once
// Wood for whoever broke a tree, prop or crate.
namespace zd {
class Node;
}

namespace zd::game {

// Gives `base` wood × the rule "wood_gain" (rounded, halves away from zero) to source when it
// is a fighter; the wood it really took (its stack stops at 999), or -1 when source takes none.
int give_wood(Node* source, int base);

}  // namespace zd::game
