/*
 * Keeps a tree of owned nodes and passes changes on to the SceneTree they are in. Entering runs
 * from parent to child, so a child can work out its mode and dying state from a parent that
 * already has its own; leaving runs the other way. Outside a tree the setters only record values,
 * which propagate_enter() later registers.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/scene_tree.h"

namespace zd {

Node::Node() = default;
Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children die with their parent. A node destroyed while still in the tree (its owner let
    // go of it without detaching) leaves the tree first so groups never hold a dead id.
    if (tree_) propagate_exit();
    children_.clear();
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    if (!raw) return nullptr;
    if (raw->parent_) {
        // Already owned elsewhere: callers must use reparent(). Refuse rather than double-own.
        child.release();
        // The pointer was released because the current parent still owns the node, and destroying
        // it here would free it twice.
        return raw;
    }
    raw->parent_ = this;
    raw->index_ = children_.size();
    children_.push_back(std::move(child));
    if (tree_) tree_->attach(raw);
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->parent_ != this) return nullptr;
    const std::size_t at = child->index_;
    std::unique_ptr<Node> owned = std::move(children_[at]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(at));
    // Closes the gap in the stored indices, which the next removal relies on: taking out 1 of 0..3
    // turns 2 and 3 into 1 and 2.
    for (std::size_t i = at; i < children_.size(); ++i) children_[i]->index_ = i;
    // The parent link is cleared only after the exit, so exit_tree() can still reach the former
    // parent, although that parent no longer lists the node.
    if (owned->tree_) owned->propagate_exit();
    owned->parent_ = nullptr;
    return owned;
}

// A node without a parent has no owner to take it from and stays put. A move within a tree runs
// exit_tree() and enter_tree(), but no second ready(), since ready_done_ is kept.
void Node::reparent(Node* new_parent) {
    if (!new_parent || new_parent == this || new_parent == parent_ || is_ancestor_of(new_parent)) return;
    std::unique_ptr<Node> self = parent_ ? parent_->remove_child(this) : nullptr;
    if (!self) return;
    new_parent->add_child(std::move(self));
}

Node* Node::find_child(const std::string& name, bool recursive) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (recursive)
            if (Node* n = c->find_child(name, true)) return n;
    }
    return nullptr;
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

void Node::queue_free() {
    if (queued_free_) return;
    queued_free_ = true;
    if (tree_) {
        tree_->queue_delete(this);
        set_dying();
    }
}

void Node::set_dying() {
    // A node on its way out takes its subtree with it: none of it steps again.
    dying_ = true;
    if (tree_) tree_->update_listing(this);
    for (const auto& c : children_) c->set_dying();
}

void Node::add_to_group(const std::string& group) {
    if (is_in_group(group)) return;
    groups_.push_back(group);
    if (tree_) tree_->group_add(group, this);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    groups_.erase(it);
    if (tree_) tree_->group_remove(group, this);
}

bool Node::is_in_group(const std::string& group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::set_process_mode(ProcessMode mode) {
    process_mode_ = mode;
    if (tree_) refresh_mode();
}

// Reads just the parent's resolved mode, so the parent must be resolved first. Under a Disabled
// parent an Inherit child gets Disabled, while a child set to Always keeps running. The result is
// never Inherit.
ProcessMode Node::inherited_mode() const {
    if (process_mode_ != ProcessMode::Inherit) return process_mode_;
    return parent_ ? parent_->effective_mode_ : ProcessMode::Pausable;
}

void Node::refresh_mode() {
    effective_mode_ = inherited_mode();
    for (const auto& c : children_)
        if (c->tree_) c->refresh_mode();
}

void Node::set_process(bool on) {
    wants_process_ = on;
    if (tree_) tree_->update_listing(this);
}

void Node::set_physics_process(bool on) {
    wants_physics_ = on;
    if (tree_) tree_->update_listing(this);
}

bool Node::can_process() const {
    if (!tree_) return false;
    switch (effective_mode_) {
        case ProcessMode::Always: return true;
        case ProcessMode::Disabled: return false;
        case ProcessMode::WhenPaused: return tree_->paused();
        default: return !tree_->paused();
    }
}

void Node::propagate_enter(SceneTree* tree) {
    if (tree_ == tree) return;  // entered already: a callback above added it while entering
    tree_ = tree;
    // Set before update_listing(), so that a node added under a dying parent already counts as one
    // that should not step.
    dying_ = queued_free_ || (parent_ && parent_->dying_);
    effective_mode_ = inherited_mode();
    for (const auto& g : groups_) tree->group_add(g, this);
    if (queued_free_) tree->queue_delete(this);
    tree->update_listing(this);
    enter_tree();
    // Index loop: enter_tree of a child may add further children.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    // A callback may have taken the node out of the tree by now. The flag is set before ready() so
    // that a nested pass cannot run it twice.
    if (!ready_done_ && tree_) {
        ready_done_ = true;
        ready();
    }
}

// The tree pointer stays set until the end, because exit_tree() and the group and list removal
// still need it.
void Node::propagate_exit() {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->propagate_exit();
    exit_tree();
    for (const auto& g : groups_) tree_->group_remove(g, this);
    tree_->unlist(this);
    tree_ = nullptr;
}

}  // namespace zd
