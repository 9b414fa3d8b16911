/*
 * Runs particle emitters in a bare SceneTree and inspects the simulated particles directly, with
 * no renderer. Each test sets an emitter's fields, lets the tree step or advance by some seconds,
 * then checks counts, motion, colour or finiteness. Individual speeds and directions may vary
 * within the configured ranges, so most motion checks use bounds with some slack instead of exact
 * values.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/particles3d.h"

namespace zd {
namespace {

TEST(Particles, OneShotReleasesAllAtOnceThenStops) {
    SceneTree tree;
    auto* p = tree.root()->add<Particles3D>();
    p->one_shot = true;
    p->explosiveness = 1.0f;
    p->amount = 12;
    p->lifetime = 0.5f;
    p->speed_min = 2.4f;
    p->speed_max = 6.0f;
    p->spread = 180.0f;
    p->set_position({0, 5, 0});
    tree.step();
    EXPECT_EQ(p->alive_count(), 12u);
    // A one-shot emitter switches itself off once its burst is out.
    EXPECT_FALSE(p->emitting);
    for (const auto& q : p->particles()) {
        const float v = glm::length(q.velocity);
        EXPECT_GE(v, 2.0f);  // one step of gravity may change it a little
        EXPECT_LE(v, 6.3f);
    }
    // Longer than the 0.5 s lifetime, so the whole burst has expired and restart() has to bring
    // back all 12.
    tree.advance(0.6);
    EXPECT_EQ(p->alive_count(), 0u);
    p->restart();
    tree.step();
    EXPECT_EQ(p->alive_count(), 12u);
}

TEST(Particles, ContinuousKeepsAboutAmountAlive) {
    SceneTree tree;
    auto* p = tree.root()->add<Particles3D>();
    p->amount = 20;
    p->lifetime = 0.5f;
    tree.advance(2.0);
    // Four lifetimes have passed, so births and deaths are balanced. The slack of three allows for
    // particles that have died and are not yet replaced.
    EXPECT_GE(p->alive_count(), 17u);
    EXPECT_TRUE(p->emitting);
    p->emitting = false;
    // With emission off nothing is replaced, and 0.6 s outlasts even the youngest particle.
    tree.advance(0.6);
    EXPECT_EQ(p->alive_count(), 0u);
}

TEST(Particles, ConeGravityAndRamp) {
    SceneTree tree;
    auto* p = tree.root()->add<Particles3D>();
    p->one_shot = true;
    p->explosiveness = 1.0f;
    p->amount = 50;
    p->spread = 10.0f;
    p->direction = {1, 0, 0};
    p->gravity = {0, -10, 0};
    p->speed_min = p->speed_max = 5.0f;
    p->color = Color{1, 0.5f, 0.5f, 1};
    p->color_ramp = {{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
    p->lifetime = 1.0f;
    tree.advance(0.5);
    for (const auto& q : p->particles()) {
        ASSERT_TRUE(q.alive);
        // At the edge of the 10 degree cone the speed along x is 5 * cos(10°), about 4.92, so half
        // a second covers about 2.46.
        EXPECT_GT(q.position.x, 2.0f);          // went along +x
        // Gravity adds -5 in half a second; the cone can give at most about +0.87 upwards, leaving
        // roughly -4.1.
        EXPECT_LT(q.velocity.y, -3.5f);         // gravity pulled it down
        EXPECT_NEAR(p->particle_color(q).a, 0.5f, 0.05f);  // half way through its life
        // The ramp multiplies the base colour: green is 0.5 * 1, while alpha is 1 times the ramp's
        // fading value.
        EXPECT_FLOAT_EQ(p->particle_color(q).g, 0.5f);
    }
}

TEST(Particles, InwardRadialAccelerationPullsToTheBirthPoint) {
    SceneTree tree;
    auto* p = tree.root()->add<Particles3D>();
    p->one_shot = true;
    p->explosiveness = 1.0f;
    p->amount = 10;
    p->emission_sphere_radius = 1.0f;
    // With no starting speed and no gravity, the radial acceleration alone moves the particles;
    // its negative sign means inwards.
    p->speed_min = p->speed_max = 0.0f;
    p->gravity = {0, 0, 0};
    p->radial_accel_min = p->radial_accel_max = -3.0f;
    p->lifetime = 2.0f;
    tree.step();
    std::vector<float> before;
    for (const auto& q : p->particles()) before.push_back(glm::length(q.position));
    tree.advance(0.3);
    // Comparing by index works because nothing dies within 0.3 s of a 2 s lifetime, so each slot
    // still holds the same particle.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_LT(glm::length(p->particles()[i].position), before[i]);
}

TEST(Particles, BrokenValuesGiveFiniteParticles) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*spoil)(Particles3D&, float);
    };
    const Case cases[] = {
        {"spread", [](Particles3D& p, float v) { p.spread = v; }},
        {"direction", [](Particles3D& p, float v) { p.direction = {v, 1, 0}; }},
        {"speed", [](Particles3D& p, float v) { p.speed_min = v; }},
        {"speeds", [](Particles3D& p, float v) { p.speed_min = p.speed_max = v; }},
        {"size", [](Particles3D& p, float v) { p.size_max = v; }},
        {"radial", [](Particles3D& p, float v) { p.radial_accel_min = v; }},
        {"gravity", [](Particles3D& p, float v) { p.gravity = {0, v, 0}; }},
        {"sphere", [](Particles3D& p, float v) { p.emission_sphere_radius = v; }},
        {"lifetime", [](Particles3D& p, float v) { p.lifetime = v; }},
        {"explosiveness", [](Particles3D& p, float v) { p.explosiveness = v; }},
    };
    for (const Case& c : cases) {
        for (float bad : {nan, inf, -inf}) {
            SceneTree tree;
            auto* p = tree.root()->add<Particles3D>();
            p->amount = 6;
            p->speed_min = 1.0f;
            p->speed_max = 2.0f;
            c.spoil(*p, bad);
            tree.advance(0.5);
            // Without this, an emitter that released nothing would pass the loop below without
            // checking a single particle.
            ASSERT_GT(p->alive_count(), 0u) << c.what << " " << bad;
            for (const auto& q : p->particles()) {
                if (!q.alive) continue;
                EXPECT_TRUE(std::isfinite(q.position.x) && std::isfinite(q.position.y) && std::isfinite(q.position.z) &&
                            std::isfinite(q.size))
                    << c.what << " " << bad;
            }
        }
    }
}

TEST(Particles, AnAbsurdCountIsCapped) {
    SceneTree tree;
    auto* p = tree.root()->add<Particles3D>();
    // Still fits a 32-bit int, so it is the emitter's own limit that is tested and not an
    // overflow.
    p->amount = 2000000000;
    tree.step();
    EXPECT_LE(p->particles().size(), 10000u);
    EXPECT_GT(p->alive_count(), 0u);
}

}  // namespace
}  // namespace zd
