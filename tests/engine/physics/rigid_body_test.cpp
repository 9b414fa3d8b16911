#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace zd::physics {
namespace {

using testing::PhysicsScene;

RigidBody* add_ball(PhysicsScene& s, const glm::vec3& at, std::uint32_t layer, std::uint32_t mask) {
    auto* b = s.add_body<RigidBody>(at, layer, mask);
    b->add_shape(ShapeDesc::sphere(0.5f));
    return b;
}

TEST(RigidBodies, FallUnderScaledGravity) {
    PhysicsScene s;
    struct Case {
        float scale;
        float expect_v;  // after one second
    } cases[] = {{1.0f, -9.8f}, {0.5f, -4.9f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        PhysicsScene sc;
        auto* b = add_ball(sc, {0, 100, 0}, 4, 1);
        b->gravity_scale = c.scale;
        b->refresh();
        sc.tree.advance(1.0);
        EXPECT_NEAR(b->linear_velocity().y, c.expect_v, 0.25f) << c.scale;
        EXPECT_LT(b->position().y, 100.01f);
    }
}

// Slow motion and fast forward change how many physics steps run, never their length: after
// any number of steps a falling body has fallen for exactly that many sixtieths of a second.
TEST(RigidBodies, TheTimeScaleNeverChangesThePhysicsStepLength) {
    for (const double scale : {1.0, 0.5, 0.05, 2.0}) {
        PhysicsScene s;
        auto* b = add_ball(s, {0, 1000, 0}, 4, 1);
        s.tree.set_time_scale(scale);
        for (int i = 0; i < 240; ++i) s.tree.frame(1.0 / 60.0);
        const auto steps = static_cast<double>(s.tree.physics_step_count());
        EXPECT_NEAR(steps, 240 * scale, 1.0) << scale;
        EXPECT_NEAR(b->linear_velocity().y, -9.8 * steps * SceneTree::FIXED_DT, 1e-3) << scale;
    }
}

TEST(RigidBodies, CollideWhenEitherMaskIncludesTheOthersLayer) {
    struct Case {
        std::uint32_t ball_mask;
        bool rests;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        PhysicsScene s;
        s.add_box({0, -0.5f, 0}, {20, 1, 20});  // layer 1, mask 0
        auto* b = add_ball(s, {0, 2, 0}, 4, c.ball_mask);
        s.tree.advance(2.0);
        if (c.rests)
            EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
        else
            EXPECT_LT(b->position().y, -1.0f);
    }
}

TEST(RigidBodies, OwnBounceHoldsAgainstTheGround) {
    // Bullet alone would multiply the ball's bounce by the ground's.
    PhysicsScene s;
    s.add_box({0, -0.5f, 0}, {20, 1, 20});
    auto* b = add_ball(s, {0, 5.5f, 0}, 4, 1);
    b->set_bounce(0.8f);
    float best_up = 0.0f;
    for (int i = 0; i < 120; ++i) {
        s.tree.step();
        best_up = std::max(best_up, b->linear_velocity().y);
    }
    // Falling 5 m gives about 9.9 m/s; 0.8 of it comes back.
    EXPECT_NEAR(best_up, 0.8f * 9.9f, 1.0f);
}

TEST(RigidBodies, DampingSlowsAndImpulsesPush) {
    PhysicsScene s;
    auto* b = add_ball(s, {0, 0, 0}, 4, 0);
    b->gravity_scale = 0.0f;
    b->linear_damping = 0.5f;
    b->mass = 2.0f;
    b->refresh();
    b->apply_impulse({4, 0, 0});
    EXPECT_NEAR(b->linear_velocity().x, 2.0f, 1e-4f);
    s.tree.advance(1.0);
    EXPECT_LT(b->linear_velocity().x, 1.5f);
    EXPECT_GT(b->position().x, 1.0f);
}

TEST(RigidBodies, ContinuousCollisionStopsAFastBall) {
    PhysicsScene s;
    s.add_box({0, 0, 0}, {20, 0.1f, 20});
    auto* b = s.add_body<RigidBody>({0, 3, 0}, 4, 1);
    b->add_shape(ShapeDesc::sphere(0.1f));
    b->ccd = true;
    b->gravity_scale = 0.0f;
    b->refresh();
    b->set_linear_velocity({0, -300, 0});
    s.tree.advance(0.5);
    EXPECT_GT(b->position().y, 0.0f);
}

TEST(RigidBodies, EveryTreeGetsAWorldOfItsOwn) {
    // Trees made one after another (perhaps at the same address) never share a world: a new
    // tree's first step simulates.
    for (int round = 0; round < 3; ++round) {
        PhysicsScene s;
        EXPECT_EQ(s.world.body_count(), 0u);
        auto* b = add_ball(s, {0, 10, 0}, 4, 1);
        s.tree.step();
        EXPECT_NEAR(b->linear_velocity().y, -9.8f / 60.0f, 1e-3f) << round;
    }
}

}  // namespace
}  // namespace zd::physics
