#include "engine/core/node3d.h"

#include <vector>

#include <glm/geometric.hpp>

namespace zd {

Node3D::Node3D() = default;
Node3D::Node3D(std::string name) : Node(std::move(name)) {}

void Node3D::enter_tree() { mark_dirty(); }

Node3D* Node3D::parent_3d() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* p = dynamic_cast<Node3D*>(n)) return p;
    return nullptr;
}

void Node3D::mark_dirty() {
    ++version_;
    global_dirty_ = true;
    // Every 3D descendant, through plain nodes as well, is now relative to a moved frame.
    std::vector<Node*> stack;
    for (std::size_t i = 0; i < child_count(); ++i) stack.push_back(child(i));
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* c = dynamic_cast<Node3D*>(n)) {
            c->global_dirty_ = true;
            ++c->version_;
        }
        for (std::size_t i = 0; i < n->child_count(); ++i) stack.push_back(n->child(i));
    }
}

void Node3D::set_transform(const Transform3& t) {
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
    set_transform(p ? p->global_transform().inverse() * t : t);
}

void Node3D::set_position(const glm::vec3& pos) {
    local_.origin = pos;
    mark_dirty();
}

void Node3D::set_global_position(const glm::vec3& pos) {
    Transform3 g = global_transform();
    g.origin = pos;
    set_global_transform(g);
}

glm::vec3 Node3D::rotation() const { return euler_from_basis(orthonormalized(local_.basis)); }

glm::vec3 Node3D::scale() const {
    return {glm::length(local_.basis[0]), glm::length(local_.basis[1]), glm::length(local_.basis[2])};
}

void Node3D::set_rotation(const glm::vec3& euler) {
    const glm::vec3 s = scale();
    glm::mat3 b = basis_from_euler(euler);
    b[0] *= s.x;
    b[1] *= s.y;
    b[2] *= s.z;
    local_.basis = b;
    mark_dirty();
}

void Node3D::set_scale(const glm::vec3& s) {
    glm::mat3 b = orthonormalized(local_.basis);
    b[0] *= s.x;
    b[1] *= s.y;
    b[2] *= s.z;
    local_.basis = b;
    mark_dirty();
}

void Node3D::set_basis(const glm::mat3& b) {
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

bool Node3D::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent())
        if (auto* s = dynamic_cast<const Node3D*>(n); s && !s->visible_) return false;
    return true;
}

}  // namespace zd
