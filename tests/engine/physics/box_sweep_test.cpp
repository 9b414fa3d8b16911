// Upright capsules swept against boxes, solved exactly, must touch where Bullet's own sweep does.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "engine/physics/bullet_util.h"
#include "physics_fixture.h"

namespace zd::physics {
namespace {

using testing::PhysicsScene;

// Bullet's own first touch that the motion goes into, with the stable index of the child.
struct BulletSweep : btCollisionWorld::ClosestConvexResultCallback {
    BulletSweep(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), dir(to - from) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        if (r.m_hitNormalLocal.dot(dir) >= 0) return 1;
        const Body* b = static_cast<const Body*>(r.m_hitCollisionObject->getUserPointer());
        if (r.m_hitFraction < m_closestHitFraction)
            shape = b->shape_of_child(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
    btVector3 dir;
    int shape = -1;
};

TEST(BoxSweeps, CapsulesTouchBoxesWhereBulletDoes) {
    PhysicsScene s;
    // A house's worth of boxes: walls turned about y, a floor, a tilted roof slab (left to
    // Bullet), on a body that is itself turned about y.
    auto* house = s.add_body({3, 0, -2});
    house->set_rotation({0, 0.4f, 0});
    auto at = [](float x, float y, float z, const glm::vec3& euler = {0, 0, 0}) {
        return Transform3(basis_from_euler(euler), {x, y, z});
    };
    house->add_shape(ShapeDesc::box({8, 0.3f, 8}, at(0, 0.15f, 0)));
    house->add_shape(ShapeDesc::box({8, 3, 0.3f}, at(0, 1.8f, 4)));
    house->add_shape(ShapeDesc::box({0.3f, 3, 8}, at(4, 1.8f, 0, {0, 0.2f, 0})));
    house->add_shape(ShapeDesc::box({1, 1, 1}, at(-2, 0.8f, -1, {0, 0.7f, 0})));
    house->add_shape(ShapeDesc::box({6, 0.2f, 4}, at(0, 3.5f, 0, {0.5f, 0, 0})));
    s.tree.step();
    btCapsuleShape capsule(0.36f, 1.78f - 0.72f);
    Pcg32 rng(9);
    // Bullet rounds a box's edges by its margin, and its sweeps round them a little
    // differently again: at an edge or a corner the two may part by a centimetre or so.
    int sweeps = 0, agree = 0, hits = 0, close = 0;
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 target(rng.range(-3, 9), rng.range(0.5, 4.5), rng.range(-8, 4));
        const float a = static_cast<float>(rng.range(0, 6.2831853)),
                    e = static_cast<float>(rng.range(-0.6, 0.6));
        const glm::vec3 dir(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
        Transform3 from, to;
        from.origin = target - dir * 6.0f;
        to.origin = target + dir * 2.0f;
        // Only sweeps that start clear of every box.
        if (!s.world.overlap_sphere(from.origin, 1.3f).empty()) continue;
        ++sweeps;
        const RayHit ours = s.world.sweep(capsule, from, to, Query{});
        BulletSweep theirs(to_bt(from.origin), to_bt(to.origin));
        s.world.bullet().convexSweepTest(&capsule, to_bt(from), to_bt(to), theirs, 0.0f);
        if (ours.hit != theirs.hasHit()) continue;
        ++agree;
        if (!ours) continue;
        ++hits;
        EXPECT_EQ(ours.body, house) << i;
        EXPECT_EQ(ours.shape, theirs.shape) << i;
        // Along a wall the capsule's side touches a line, and either may name any point of it:
        // the point lies a radius from the axis where the capsule stopped.
        const glm::vec3 center = from.origin + (to.origin - from.origin) * ours.fraction;
        const float up = std::clamp(ours.position.y - center.y, -0.53f, 0.53f);
        EXPECT_NEAR(glm::length(ours.position - (center + glm::vec3(0, up, 0))), 0.36f, 0.05f) << i;
        close += std::abs(ours.fraction - theirs.m_closestHitFraction) * 8.0f < 0.005f &&
                 glm::dot(ours.normal, to_glm(theirs.m_hitNormalWorld.normalized())) > 0.99f;
    }
    EXPECT_GE(agree, sweeps * 98 / 100) << agree << " of " << sweeps;
    EXPECT_GE(close, hits * 95 / 100) << close << " of " << hits;
    EXPECT_GT(hits, 150);
}

}  // namespace
}  // namespace zd::physics
