// Rays through compounds of simple shapes, solved exactly, must hit what Bullet's own ray hits.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "engine/physics/bullet_util.h"
#include "physics_fixture.h"

namespace zd::physics {
namespace {

using testing::PhysicsScene;

// Bullet's own closest hit, with the stable index of the compound child it hit.
struct BulletRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const Body* b = static_cast<const Body*>(r.m_collisionObject->getUserPointer());
        shape = b->shape_of_child(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    int shape = -1;
};

TEST(RayShapes, RaysThroughCompoundsHitWhatBulletHits) {
    PhysicsScene s;
    // Two bodies of every simple kind of shape, one of them turned, and each shape's middle.
    std::vector<std::pair<Body*, glm::vec3>> targets;
    for (int turned = 0; turned < 2; ++turned) {
        auto* b = s.add_body({turned * 30.0f, 0, 0});
        if (turned) b->set_rotation({0.3f, 0.8f, -0.2f});
        auto at = [](float x, float y, float z, const glm::vec3& euler = {0, 0, 0}) {
            return Transform3(basis_from_euler(euler), {x, y, z});
        };
        b->add_shape(ShapeDesc::box({2, 1, 3}, at(-6, 1, 0, {0, 0.5f, 0.3f})));
        b->add_shape(ShapeDesc::sphere(0.8f, at(-2, 1, 4)));
        b->add_shape(ShapeDesc::cylinder(0.5f, 6.0f, at(2, 3, 0)));
        b->add_shape(ShapeDesc::capsule(0.36f, 1.78f, at(6, 0.89f, -3)));
        b->add_shape(ShapeDesc::cylinder(0.7f, 2.0f, at(0, 1, -6, {1.2f, 0, 0})));
        s.tree.step();
        for (int i = 0; i < 5; ++i)
            targets.emplace_back(b, b->global_transform().xform(b->shape(i)->xf.origin));
    }
    Pcg32 rng(5);
    auto unit = [&] {
        const glm::vec3 v(rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1));
        return glm::length(v) > 1e-3f ? glm::normalize(v) : glm::vec3(1, 0, 0);
    };
    int hits = 0, normals_agree = 0;
    for (int i = 0; i < 600; ++i) {
        const auto& [body, middle] = targets[rng.below(static_cast<std::uint32_t>(targets.size()))];
        // Aimed near a shape's middle from 12 m away; every tenth ray misses it far.
        const glm::vec3 aim = middle + unit() * static_cast<float>(rng.range(0.0, 0.35)) +
                              (i % 10 == 0 ? glm::vec3(0, 9, 0) : glm::vec3(0));
        const glm::vec3 from = aim + unit() * 12.0f, to = from + (aim - from) * 2.0f;
        const RayHit ours = s.world.ray(from, to);
        BulletRay theirs(to_bt(from), to_bt(to));
        s.world.bullet().rayTest(to_bt(from), to_bt(to), theirs);
        ASSERT_EQ(ours.hit, theirs.hasHit()) << i;
        if (!ours) continue;
        ++hits;
        EXPECT_EQ(ours.body, theirs.m_collisionObject->getUserPointer()) << i;
        EXPECT_EQ(ours.shape, theirs.shape) << i;
        // Bullet rounds a box's and a cylinder's edges by its margin; within that they differ.
        EXPECT_LT(glm::length(ours.position - to_glm(theirs.m_hitPointWorld)), 0.05f) << i;
        normals_agree += glm::dot(ours.normal, to_glm(theirs.m_hitNormalWorld.normalized())) > 0.99f;
    }
    EXPECT_GT(hits, 450);
    // Bar the few that meet a rounded edge.
    EXPECT_GE(normals_agree, hits * 98 / 100) << normals_agree << " of " << hits;
}

TEST(RayShapes, RaysFromInsideAShapeDoNotHitIt) {
    PhysicsScene s;
    auto* b = s.add_body();
    b->add_shape(ShapeDesc::box({2, 2, 2}));
    b->add_shape(ShapeDesc::cylinder(1.0f, 2.0f, Transform3(glm::mat3(1.0f), {10, 0, 0})));
    b->add_shape(ShapeDesc::capsule(0.5f, 2.0f, Transform3(glm::mat3(1.0f), {20, 0, 0})));
    b->add_shape(ShapeDesc::sphere(1.0f, Transform3(glm::mat3(1.0f), {30, 0, 0})));
    for (const float x : {0.0f, 10.0f, 20.0f, 30.0f}) {
        EXPECT_FALSE(s.world.ray({x, 0.2f, 0.1f}, {x, 0.2f, 3.0f}).hit) << x;
        EXPECT_TRUE(s.world.ray({x, 0.2f, 3.0f}, {x, 0.2f, 0.1f}).hit) << x;
    }
}

}  // namespace
}  // namespace zd::physics
