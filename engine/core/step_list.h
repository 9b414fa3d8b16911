#pragma once
// The nodes that take one kind of callback (the fixed step or the frame), in tree order. The
// tree keeps it as nodes enter and leave, so a step visits only the nodes that step. Each entry
// carries its node's tree-order key. A node that leaves during a walk leaves a hole that the
// walk skips; one that joins during a walk is held back and steps from the next walk on.
#include <cstdint>
#include <vector>

namespace zd {

class Node;

class StepList {
public:
    void insert(Node* node, std::uint64_t order);
    void erase(Node* node, std::uint64_t order);

    // Calls `step(node)` for each node in tree order; afterwards a node for which `keep(node)`
    // is false leaves the list (its class has nothing to do in this callback).
    template <class Step, class Keep>
    void walk(Step&& step, Keep&& keep) {
        ++walking_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Node* n = entries_[i].node;
            if (!n) continue;
            step(n);
            if (entries_[i].node == n && !keep(n)) hole(i);  // the callback may have removed n
        }
        if (--walking_ == 0) settle();
    }

    // The keys changed (the tree renumbered itself); their order did not.
    template <class OrderOf>
    void rekey(OrderOf&& order_of) {
        std::uint64_t last = 0;
        for (Entry& e : entries_) last = e.order = e.node ? order_of(e.node) : last;
        for (Entry& e : pending_) e.order = order_of(e.node);
    }

    std::size_t size() const { return entries_.size() - holes_ + pending_.size(); }

private:
    struct Entry {
        std::uint64_t order;
        Node* node;
    };
    void hole(std::size_t i);
    void settle();

    std::vector<Entry> entries_;  // sorted by order; null nodes are holes
    std::vector<Entry> pending_;  // joined during a walk
    std::size_t holes_ = 0;
    int walking_ = 0;
};

}  // namespace zd
