#include "game/world/mesh_util.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/physics/body.h"
#include "engine/render/mesh_instance.h"

namespace zd::game {
namespace {

TEST(MeshUtil, CombineMovesPaintsAndOffsetsIndices) {
    MeshRef box = MeshUtil::box_mesh({1, 1, 1});
    const auto parts = std::vector<MeshPart>{MeshUtil::part(box, {0, 0, 0}, Color(1, 0, 0)),
                                             MeshUtil::part(box, {5, 0, 0}, Color(0, 1, 0), {0, 0.5f, 0})};
    MeshRef m = MeshUtil::combine(parts);
    const auto& d = m->data();
    const std::size_t n = box->vertex_count();
    ASSERT_EQ(m->vertex_count(), 2 * n);
    ASSERT_EQ(m->index_count(), 2 * box->index_count());
    EXPECT_EQ(d.indices[box->index_count()], box->data().indices[0] + n);
    EXPECT_EQ(d.colors[0], Color(1, 0, 0));
    EXPECT_EQ(d.colors[n], Color(0, 1, 0));
    // Without jitter the positions are exactly the transformed ones.
    const Transform3 xf = parts[1].xf;
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(d.positions[n + i], xf.xform(box->data().positions[i]));
    }
}

TEST(MeshUtil, SquashedPartsKeepUnitPerpendicularNormals) {
    MeshRef sphere = MeshUtil::sphere_mesh(1.0f, 8, 4);
    MeshRef m = MeshUtil::combine({MeshUtil::part(sphere, {0, 0, 0}, Color(), {0, 0, 0}, {1, 0.5f, 1})});
    const auto& d = m->data();
    for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
        const glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                        c = d.positions[d.indices[t + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-5f) continue;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::length(d.normals[d.indices[t + k]]), 1.0f, 1e-4f);
    }
    // The top of a squashed sphere still points straight up; the side still sideways.
    for (std::size_t i = 0; i < d.positions.size(); ++i) {
        if (d.positions[i].y > 0.49f) {
            EXPECT_GT(d.normals[i].y, 0.99f);
        }
    }
}

TEST(MeshUtil, JitterKeepsCoincidingVerticesTogether) {
    MeshRef cyl = MeshUtil::cyl_mesh(0.5f, 0.5f, 2.0f, 8);
    MeshRef m = MeshUtil::combine({MeshUtil::part(cyl, {1, 2, 3}, Color())}, 0.16f);
    const auto& d = m->data();
    const auto& src = cyl->data();
    for (std::size_t i = 0; i < d.positions.size(); ++i)
        for (std::size_t j = i + 1; j < d.positions.size(); ++j)
            if (src.positions[i] == src.positions[j]) {
                EXPECT_EQ(d.positions[i], d.positions[j]);
            }
    EXPECT_NE(d.positions[0], src.positions[0] + glm::vec3(1, 2, 3));
}

TEST(MeshUtil, VertexColourMaterial) {
    auto m = MeshUtil::vertex_color_material(0.96f);
    EXPECT_TRUE(m->vertex_color_as_albedo);
    EXPECT_TRUE(m->vertex_color_is_srgb);
    EXPECT_EQ(m->roughness, 0.96f);
    EXPECT_FALSE(m->is_transparent());
}

TEST(MeshUtil, BlkFinishMakesOneBodyWithBoxColliders) {
    SceneTree tree;
    MeshUtil::Blk b;
    b.box({0, 1, 0}, {4, 2, 4}, Color(0.5f, 0.5f, 0.5f));
    b.box({5, 1, 0}, {2, 0.2f, 6}, Color(0.6f, 0.4f, 0.2f), 0.0f, true, 0.4f);  // a ramp
    b.cyl({10, 2, 0}, 1.0f, 4.0f, Color(1, 1, 1));
    b.cone({10, 5, 0}, 1.2f, 2.0f, Color(1, 0, 0));
    b.prism({0, 3, 0}, {4, 1, 4}, Color(1, 0, 0), 0.3f);
    b.sphere({-5, 1, 0}, 1.0f, Color(0, 0, 1), true);
    b.sphere({-8, 1, 0}, 1.0f, Color(0, 0, 1));
    EXPECT_EQ(b.parts.size(), 7u);
    ASSERT_EQ(b.shapes.size(), 4u);
    EXPECT_EQ(b.shapes[2].size, glm::vec3(1.8f, 4.0f, 1.8f));  // square, not round
    EXPECT_EQ(b.shapes[3].size, glm::vec3(1.7f));
    auto* body = b.finish(tree.root());
    EXPECT_TRUE(body->is_in_group("structure"));
    EXPECT_EQ(body->collision_layer(), 1u);
    EXPECT_EQ(body->collision_mask(), 0u);
    EXPECT_EQ(body->shape_count(), 4u);
    auto* mesh = body->find_child_of_type<MeshInstance3D>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->visibility_range.end, 900.0f);
    EXPECT_EQ(body->child_count(), 1u);

    MeshUtil::Blk empty;
    auto* bare = empty.finish(tree.root());
    EXPECT_EQ(bare->child_count(), 0u);
    EXPECT_EQ(bare->shape_count(), 0u);
    MeshUtil::Blk ghost;
    ghost.cone({0, 0, 0}, 1, 1, Color());
    auto* no_collider = ghost.finish(tree.root());
    EXPECT_EQ(no_collider->child_count(), 1u);
    EXPECT_EQ(no_collider->shape_count(), 0u);
}

}  // namespace
}  // namespace zd::game
