#pragma once
// The scene-tree node. Lifecycle, in order:
//   constructed (not in a tree) -> added under a node that is in the tree:
//     enter_tree() on the node, then on its children (parent first);
//     ready() once, the first time: children first, then the node;
//   every fixed step: physics_process(dt); every frame: process(dt), in tree order, parent
//     before children, children in the order they were added, while can_process(); the tree
//     visits only nodes whose class overrides the callback (see physics_process below);
//   queue_free(): the node stays usable until the end of the frame, when it leaves the tree
//     (exit_tree() on the children first, then on the node) and is destroyed with its subtree.
// A node owns its children. Anything that remembers another node holds a Weak handle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace zd {

class SceneTree;

enum class ProcessMode {
    Inherit,     // like the parent (the root counts as Pausable)
    Pausable,    // runs only while the tree is not paused
    WhenPaused,  // runs only while the tree is paused
    Always,      // runs paused or not
    Disabled,    // never runs
};

class Node : public Object {
public:
    Node();
    explicit Node(std::string name);
    ~Node() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    Node* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    // Takes ownership; the child enters the tree now if this node is inside it.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T, class... A>
    T* add(A&&... args) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Detaches a child (it leaves the tree now) and hands ownership back. Null if not a child.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves this node under another parent, keeping it alive.
    void reparent(Node* new_parent);

    Node* find_child(const std::string& name, bool recursive = true) const;
    template <class T>
    T* find_child_of_type(bool recursive = true) const {
        for (const auto& c : children_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
            if (recursive)
                if (auto* t = c->find_child_of_type<T>(true)) return t;
        }
        return nullptr;
    }
    bool is_ancestor_of(const Node* other) const;

    // Releases the node at the end of the current frame. A node outside the tree is released at
    // the end of the frame in which it enters; an orphan belongs to whoever holds it.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }

    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* tree() const { return tree_; }

    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(const std::string& group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    ProcessMode process_mode() const { return process_mode_; }
    void set_process_mode(ProcessMode mode);
    // Whether the node steps now, given the tree's pause state and the inherited mode.
    bool can_process() const;

    // Opt out of the per-frame or fixed steps (both on by default).
    void set_process(bool on);
    void set_physics_process(bool on);
    bool wants_process() const { return wants_process_; }
    bool wants_physics_process() const { return wants_physics_; }

    // Whether this is a Node3D (a cheap type test for the transform code's hot paths).
    bool is_3d() const { return is_3d_; }
    // The node's place in a walk of the tree (parent before children, children in the order
    // they were added): a smaller key comes first. Valid while the node is in a tree.
    std::uint64_t tree_order() const { return order_; }

    virtual void enter_tree() {}
    virtual void ready() {}
    virtual void exit_tree() {}
    // The base versions do nothing, and the tree stops calling a node whose class keeps them,
    // so idle nodes cost no time per step. An override never calls the base version.
    virtual void process(double /*dt*/) { has_process_ = false; }
    virtual void physics_process(double /*dt*/) { has_physics_ = false; }

protected:
    void mark_3d() { is_3d_ = true; }

private:
    friend class SceneTree;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    ProcessMode inherited_mode() const;
    void refresh_mode();
    void set_dying();
    // Whether the tree's step lists should hold this node.
    bool steps_physics() const { return wants_physics_ && has_physics_ && !dying_; }
    bool steps_process() const { return wants_process_ && has_process_ && !dying_; }

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::string> groups_;
    std::size_t index_ = 0;     // among the parent's children
    std::uint64_t order_ = 0;   // tree_order()
    ProcessMode process_mode_ = ProcessMode::Inherit;
    ProcessMode effective_mode_ = ProcessMode::Pausable;  // the inherited mode, while in a tree
    bool wants_process_ = true;
    bool wants_physics_ = true;
    bool has_process_ = true;   // false once the base process() ran: the class has none
    bool has_physics_ = true;
    bool listed_process_ = false;
    bool listed_physics_ = false;
    bool is_3d_ = false;
    bool ready_done_ = false;
    bool queued_free_ = false;
    bool dying_ = false;        // queued for freeing, itself or an ancestor
};

}  // namespace zd
