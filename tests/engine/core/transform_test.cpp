#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/node3d.h"
#include "engine/core/scene_tree.h"

namespace zd {

static void expect_vec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Transform, EulerIsYawThenPitchThenRoll) {
    // Yaw of 90 degrees turns forward (-z) to -x.
    expect_vec(basis_from_euler({0, 1.5707963f, 0}) * glm::vec3(0, 0, -1), {-1, 0, 0});
    // Positive pitch tilts forward upward.
    EXPECT_GT((basis_from_euler({0.5f, 0, 0}) * glm::vec3(0, 0, -1)).y, 0.0f);
    const glm::vec3 e(0.3f, -1.2f, 0.7f);
    expect_vec(euler_from_basis(basis_from_euler(e)), e);
}

TEST(Transform, LookingAtStraightUpStaysFinite) {
    const Transform3 t = Transform3::looking_at({0, 0, 0}, {0, 5, 0});
    expect_vec(t.basis * glm::vec3(0, 0, -1), {0, 1, 0});
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_TRUE(std::isfinite(t.basis[c][r]));
}

TEST(Node3D, GlobalTransformFollowsAncestors) {
    SceneTree tree;
    auto* a = tree.root()->add<Node3D>();
    auto* plain = a->add<Node>();  // a plain node between does not break the chain
    auto* b = plain->add<Node3D>();
    b->set_position({1, 0, 0});
    a->set_position({0, 2, 0});
    expect_vec(b->global_position(), {1, 2, 0});
    a->set_rotation({0, 1.5707963f, 0});
    expect_vec(b->global_position(), {0, 2, -1});
    b->set_global_position({5, 5, 5});
    expect_vec(b->global_position(), {5, 5, 5});
}

}  // namespace zd
