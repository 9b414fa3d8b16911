#pragma once
// A node with a place in the 3D world. Its transform is relative to the nearest Node3D
// ancestor (or to the world when there is none); the global transform is cached and recomputed
// when the node or an ancestor moves.
//
// Drawing blends moves made in the fixed step: the node keeps its local transform from before
// the latest step that moved it, and render_local() blends from it to the present one by how far
// game time has run towards the next step. A move outside the fixed step (per-frame code) is
// drawn where it lands, on top of whatever its ancestors blend, so a body posed every frame
// follows its interpolated fighter smoothly.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/node.h"
#include "engine/core/transform.h"

namespace zd {

class Node3D : public Node {
public:
    Node3D();
    explicit Node3D(std::string name);

    const Transform3& transform() const { return local_; }
    void set_transform(const Transform3& t);
    Transform3 global_transform() const;
    void set_global_transform(const Transform3& t);

    glm::vec3 position() const { return local_.origin; }
    void set_position(const glm::vec3& p);
    glm::vec3 global_position() const { return global_transform().origin; }
    void set_global_position(const glm::vec3& p);

    // Euler angles (pitch x, yaw y, roll z), composed Ry * Rx * Rz. Setting keeps the scale.
    glm::vec3 rotation() const;
    void set_rotation(const glm::vec3& euler);
    glm::vec3 scale() const;
    void set_scale(const glm::vec3& s);
    void set_basis(const glm::mat3& b);

    // Turns the node so that its -z axis points at `target` (world space).
    void look_at(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    // Visible itself and every Node3D ancestor visible.
    bool is_visible_in_tree() const;

    // Whether drawing blends this node between the last two fixed steps (on by default).
    bool interpolated() const { return interpolate_; }
    void set_interpolated(bool on) { interpolate_ = on; }
    // The local transform to draw with after `physics_step` fixed steps, `fraction` of the way
    // to the next one; `blending` tells whether it differs from transform().
    Transform3 render_local(std::uint64_t physics_step, float fraction, bool& blending) const;
    // The next drawn frame shows the node where it is, without blending from the last step
    // (a teleport).
    void reset_interpolation() { prev_local_ = local_; }

    // The Node3D ancestor this transform is relative to, or null.
    Node3D* parent_3d() const;

    // Moves since the node was made: bumped whenever the global transform may have changed.
    unsigned long long transform_version() const { return version_; }

protected:
    void enter_tree() override;

private:
    // Called before every change of the local transform, then mark_dirty after it.
    void before_move();
    void mark_dirty();
    static void mark_subtree(Node* n);

    Transform3 local_;
    Transform3 prev_local_;            // before the fixed step numbered moved_step_
    std::uint64_t moved_step_ = NEVER;  // the last fixed step that moved the node
    static constexpr std::uint64_t NEVER = ~std::uint64_t{0};
    mutable Transform3 global_;
    mutable bool global_dirty_ = true;
    bool visible_ = true;
    bool interpolate_ = true;
    unsigned long long version_ = 0;
};

}  // namespace zd
