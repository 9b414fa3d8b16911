/*
 * Stores a local transform per 3D node and derives the global one on demand. A change of local_
 * sits between before_move() and mark_dirty(): the first saves the pose that drawing blends from,
 * the second invalidates the cached globals of the node and its 3D descendants. global_transform()
 * then refills the caches, ancestors first.
 */
#include "engine/core/node3d.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"

namespace zd {

Node3D::Node3D() { mark_3d(); }
Node3D::Node3D(std::string name) : Node(std::move(name)) { mark_3d(); }

// A global transform cached before the node joined this tree may be relative to other ancestors,
// so it is dropped on entry.
void Node3D::enter_tree() { mark_dirty(); }

Node3D* Node3D::parent_3d() const {
    for (Node* n = parent(); n; n = n->parent())
        if (n->is_3d()) return static_cast<Node3D*>(n);
    return nullptr;
}

void Node3D::mark_subtree(Node* n) {
    // Every 3D node under `n`, through plain nodes as well, is now relative to a moved frame. A
    // 3D node that is dirty already has a dirty subtree (computing a global transform cleans the
    // node and all its ancestors), so the walk stops there.
    for (const auto& c : n->children()) {
        if (c->is_3d()) {
            auto* c3 = static_cast<Node3D*>(c.get());
            if (c3->global_dirty_) continue;
            c3->global_dirty_ = true;
            ++c3->version_;
        }
        mark_subtree(c.get());
    }
}

// The node's own version rises with each call, but a descendant that is still dirty is skipped:
// two moves of its parent between two reads raise it once.
void Node3D::mark_dirty() {
    ++version_;
    global_dirty_ = true;
    mark_subtree(this);
}

void Node3D::before_move() {
    const SceneTree* t = tree();
    if (t && t->in_physics_step()) {
        // Only the first move in a step saves the old pose: going from 0 to 1 and then to 3 in one
        // step blends from 0, not from 1.
        if (moved_step_ != t->physics_step_count()) {
            prev_local_ = local_;
            moved_step_ = t->physics_step_count();
        }
    } else {
        moved_step_ = NEVER;
    }
}

Transform3 Node3D::render_local(std::uint64_t physics_step, float fraction, bool& blending) const {
    blending = moved_step_ == physics_step && interpolate_ &&
               (prev_local_.origin != local_.origin || prev_local_.basis != local_.basis);
    return blending ? blend_transforms(prev_local_, local_, fraction) : local_;
}

void Node3D::set_transform(const Transform3& t) {
    before_move();
    local_ = t;
    mark_dirty();
}

Transform3 Node3D::global_transform() const {
    // Outside the tree nothing tells the node that an ancestor moved: always recompute there.
    if (global_dirty_ || !is_inside_tree()) {
        const Node3D* p = parent_3d();
        global_ = p ? p->global_transform() * local_ : local_;
        global_dirty_ = false;
    }
    return global_;
}

void Node3D::set_global_transform(const Transform3& t) {
    const Node3D* p = parent_3d();
    // With an unrotated, unscaled parent at x = 10, a target of x = 12 gives a local x of 2.
    set_transform(p ? p->global_transform().inverse() * t : t);
}

void Node3D::set_position(const glm::vec3& pos) {
    before_move();
    local_.origin = pos;
    mark_dirty();
}

void Node3D::set_global_position(const glm::vec3& pos) {
    Transform3 g = global_transform();
    g.origin = pos;
    set_global_transform(g);
}

glm::vec3 Node3D::rotation() const { return euler_from_basis(orthonormalized(local_.basis)); }

// Lengths of the basis columns are never negative, so a mirrored axis reads back as a positive
// scale.
glm::vec3 Node3D::scale() const {
    return {glm::length(local_.basis[0]), glm::length(local_.basis[1]), glm::length(local_.basis[2])};
}

void Node3D::set_rotation(const glm::vec3& euler) {
    before_move();
    const glm::vec3 s = scale();
    glm::mat3 b = basis_from_euler(euler);
    b[0] *= s.x;
    b[1] *= s.y;
    b[2] *= s.z;
    local_.basis = b;
    mark_dirty();
}

void Node3D::set_scale(const glm::vec3& s) {
    before_move();
    // Removing the old scale first makes this a set, not a multiply: 2 followed by 3 gives 3.
    glm::mat3 b = orthonormalized(local_.basis);
    b[0] *= s.x;
    b[1] *= s.y;
    b[2] *= s.z;
    local_.basis = b;
    mark_dirty();
}

void Node3D::set_basis(const glm::mat3& b) {
    before_move();
    local_.basis = b;
    mark_dirty();
}

void Node3D::look_at(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 s = scale();
    Transform3 g = Transform3::looking_at(global_position(), target, up);
    g.basis[0] *= s.x;
    g.basis[1] *= s.y;
    g.basis[2] *= s.z;
    set_global_transform(g);
}

// Plain nodes on the way up are passed over without ending the walk, so a hidden Node3D above them
// still counts.
bool Node3D::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent())
        if (n->is_3d() && !static_cast<const Node3D*>(n)->visible_) return false;
    return true;
}

}  // namespace zd
