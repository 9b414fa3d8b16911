/*
 * Keeps a vector sorted by key that a walk can index through while its callbacks add and remove
 * nodes. During a walk, insert() fills a side list and erase() only nulls a slot, so no entry
 * shifts under the loop. When the outermost walk ends, settle() applies both.
 */
#include "engine/core/step_list.h"

#include <algorithm>

namespace zd {
namespace {

bool by_order(const auto& a, const auto& b) { return a.order < b.order; }

}  // namespace

void StepList::insert(Node* node, std::uint64_t order) {
    if (walking_) {
        pending_.push_back({order, node});
        return;
    }
    const Entry e{order, node};
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), e, by_order<Entry, Entry>), e);
}

void StepList::erase(Node* node, std::uint64_t order) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{order, nullptr}, by_order<Entry, Entry>);
    // Entries may share a key, so the run of equal keys is searched for the node itself.
    for (; it != entries_.end() && it->order == order; ++it) {
        if (it->node != node) continue;
        if (walking_) hole(static_cast<std::size_t>(it - entries_.begin()));
        else entries_.erase(it);
        return;
    }
    // A node that left and rejoined within one walk has its live entry here, not in entries_.
    std::erase_if(pending_, [node](const Entry& e) { return e.node == node; });
}

void StepList::hole(std::size_t i) {
    entries_[i].node = nullptr;
    ++holes_;
}

void StepList::settle() {
    if (holes_) {
        std::erase_if(entries_, [](const Entry& e) { return e.node == nullptr; });
        holes_ = 0;
    }
    if (pending_.empty()) return;
    std::sort(pending_.begin(), pending_.end(), by_order<Entry, Entry>);
    const auto mid = static_cast<std::ptrdiff_t>(entries_.size());
    entries_.insert(entries_.end(), pending_.begin(), pending_.end());
    // The merge is stable: on equal keys the older entries stay first.
    std::inplace_merge(entries_.begin(), entries_.begin() + mid, entries_.end(), by_order<Entry, Entry>);
    pending_.clear();
}

}  // namespace zd
