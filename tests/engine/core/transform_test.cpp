#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <random>
#include <vector>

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

// A moved node marks its subtree and the walk stops at nodes already marked: whatever order
// moves and reads come in, every global transform is its chain of locals, and a node whose
// global transform changed has a newer version.
TEST(Node3D, MovesAndReadsInAnyOrderNeverLeaveAStaleGlobalTransform) {
    SceneTree tree;
    auto* a = tree.root()->add<Node3D>();
    auto* b = a->add<Node3D>();
    auto* c = b->add<Node>()->add<Node3D>();
    auto* d = c->add<Node3D>();
    auto* e = b->add<Node3D>();
    const std::vector<Node3D*> nodes{a, b, c, d, e};
    auto chain = [](const Node3D* n) {
        Transform3 t = n->transform();
        for (const Node3D* p = n->parent_3d(); p; p = p->parent_3d()) t = p->transform() * t;
        return t;
    };
    std::vector<glm::vec3> seen(nodes.size());
    std::vector<unsigned long long> versions(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        seen[i] = nodes[i]->global_position();
        versions[i] = nodes[i]->transform_version();
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::size_t> pick(0, nodes.size() - 1);
    std::uniform_real_distribution<float> coord(-3.0f, 3.0f);
    for (int op = 0; op < 3000; ++op) {
        Node3D* n = nodes[pick(rng)];
        if (rng() % 2) {
            n->set_position({coord(rng), coord(rng), coord(rng)});
            if (rng() % 3 == 0) n->set_rotation({coord(rng), coord(rng), 0.0f});
        } else {
            (void)n->global_transform();  // a read cleans the node and its ancestors only
        }
        // One node is checked per move, so the others stay marked or clean across many moves.
        const std::size_t i = pick(rng);
        const glm::vec3 expected = chain(nodes[i]).origin;
        if (glm::distance(expected, seen[i]) > 1e-4f)
            ASSERT_GT(nodes[i]->transform_version(), versions[i]) << "node " << i << " at op " << op;
        const glm::vec3 got = nodes[i]->global_position();
        ASSERT_LT(glm::distance(got, expected), 1e-4f) << "node " << i << " at op " << op;
        seen[i] = got;
        versions[i] = nodes[i]->transform_version();
    }
}

}  // namespace zd
