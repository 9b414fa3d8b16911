/*
 * Drives a CharacterBody through small scenes at 60 steps a second and checks where it ends up,
 * whether it stands on a floor and which contacts it reports. Walker runs the control loop: each
 * step turns the floor state left by the previous move into a new velocity, calls move_and_slide,
 * then steps the scene tree. Scenes are boxes, tilted slabs or a height field, built anew for each
 * table row so that nothing carries over. The last test moves the body by hand, without that loop.
 */
#include "engine/physics/character_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace zd::physics {
namespace {

using testing::PhysicsScene;

constexpr float DEG = 3.14159265f / 180.0f;

// A fighter-like body: capsule 0.36 × 1.78 on its feet, floor angle 52°, snap 0.55 m, driven
// like the fighters drive theirs (gravity in the air, held at the floor).
struct Walker {
    // Owned by the scene's tree, so a Walker must not be used after its PhysicsScene is gone.
    CharacterBody* body;
    // Steps that ended on a floor, summed over all walk() calls; a test that wants one stretch
    // sets it to 0 first.
    int floor_steps = 0;

    // Mask 3 includes layer 1, where the fixture puts static bodies by default. The capsule's
    // middle is raised by 0.89, half its height, so the body's position is at the feet.
    Walker(PhysicsScene& s, const glm::vec3& at) {
        body = s.add_body<CharacterBody>(at, 2, 3);
        body->set_capsule(0.36f, 1.78f, 0.89f);
        body->floor_max_angle = 52.0f * DEG;
        body->floor_snap_length = 0.55f;
    }
    void walk(PhysicsScene& s, const glm::vec3& horizontal, double seconds) {
        // Adding 0.5 rounds to the nearest step, so a product just under a whole number does not
        // lose one: 1.5 s gives 90.
        const int steps = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < steps; ++i) {
            const float dt = 1.0f / 60.0f;
            glm::vec3 v = body->velocity;
            v.x = horizontal.x;
            v.z = horizontal.z;
            // The floor state is that of the previous move. In the air each step adds 24 / 60 =
            // 0.4 m/s of fall, down to -60; on the floor only falling faster than 2 m/s is cut,
            // and upward speed is kept.
            v.y = body->is_on_floor() ? std::max(v.y, -2.0f) : std::max(v.y - 24.0f * dt, -60.0f);
            body->velocity = v;
            body->move_and_slide(dt);
            s.tree.step();
            if (body->is_on_floor()) ++floor_steps;
        }
    }
    glm::vec3 pos() const { return body->global_position(); }
};

StaticBody* ramp(PhysicsScene& s, float degrees, float start_x) {
    // A long slab tilted about z, its upper face rising toward +x from (start_x, 0).
    const float a = degrees * DEG;
    const float len = 30.0f;
    const glm::vec3 up_dir(-std::sin(a), std::cos(a), 0.0f);
    const glm::vec3 along(std::cos(a), std::sin(a), 0.0f);
    // Half the length up the slope, then half the thickness back under the face, so the upper face
    // starts exactly at (start_x, 0). For 20° from x = 2 the center is about (16.27, 4.66).
    const glm::vec3 center = glm::vec3(start_x, 0, 0) + along * (len * 0.5f) - up_dir * 0.5f;
    return s.add_box(center, {len, 1.0f, 10.0f}, {0, 0, a});
}

TEST(MoveAndSlide, StandsStillOnFlatGround) {
    PhysicsScene s;
    s.add_box({0, -0.5f, 0}, {40, 1, 40});
    Walker w(s, {0, 0.5f, 0});
    w.walk(s, {0, 0, 0}, 1.0);
    EXPECT_TRUE(w.body->is_on_floor());
    EXPECT_NEAR(w.pos().y, 0.0f, 0.02f);
    EXPECT_NEAR(w.pos().x, 0.0f, 1e-3f);
    EXPECT_NEAR(w.body->floor_normal().y, 1.0f, 1e-3f);
}

TEST(MoveAndSlide, WalksUpSlopesUnderTheFloorAngleAndStopsAtSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{20, true}, {40, true}, {50, true}, {60, false}, {75, false}};
    for (const auto& c : cases) {
        PhysicsScene s;
        s.add_box({0, -0.5f, 0}, {60, 1, 20});
        ramp(s, c.degrees, 2.0f);
        Walker w(s, {0, 0.05f, 0});
        // At most 5.6 * 2 = 11.2 m of travel, about 9 m of it past the ramp's foot; even at 20°
        // that lifts the feet some 3 m, clear of the 2 m limit.
        w.walk(s, {5.6f, 0, 0}, 2.0);
        if (c.climbs) {
            EXPECT_GT(w.pos().y, 2.0f) << c.degrees;
            EXPECT_TRUE(w.body->is_on_floor()) << c.degrees;
        } else {
            EXPECT_LT(w.pos().y, 0.6f) << c.degrees;
            EXPECT_LT(w.pos().x, 2.5f) << c.degrees;
        }
    }
}

TEST(MoveAndSlide, SlidesAlongWalls) {
    PhysicsScene s;
    s.add_box({0, -0.5f, 0}, {60, 1, 60});
    s.add_box({3, 2, 0}, {1, 4, 60});  // a wall whose face is at x = 2.5
    Walker w(s, {0, 0.05f, 0});
    w.walk(s, {4, 0, -4}, 1.5);
    // The face at 2.5 less the radius 0.36 puts the axis at 2.14; the two bounds, 2.15 and 2.10,
    // leave room for a slight overlap or a small gap.
    EXPECT_LT(w.pos().x, 2.5f - 0.35f);
    EXPECT_GT(w.pos().x, 2.5f - 0.40f);
    EXPECT_LT(w.pos().z, -5.5f);  // kept moving along the wall at its full sideways speed
    EXPECT_TRUE(w.body->is_on_floor());
    bool touched_wall = false;
    // The wall's normal points back at the body, along -x, so its x plus 1 is near 0.
    for (const auto& c : w.body->slide_collisions())
        if (std::abs(c.normal.x + 1.0f) < 1e-3f) touched_wall = true;
    EXPECT_TRUE(touched_wall || w.body->is_on_wall());
}

TEST(MoveAndSlide, SnapsDownStepsAndFallsOffLedges) {
    struct Case {
        float snap;
        // Out of the 90 steps that 1.5 s takes.
        int min_floor_steps, max_floor_steps;
    } cases[] = {{0.55f, 85, 90}, {0.0f, 0, 45}};
    for (const auto& c : cases) {
        PhysicsScene s;
        // Stairs going down toward +x: 0.3 m steps, 1 m deep, then a 4 m drop.
        for (int i = 0; i < 6; ++i) s.add_box({i * 1.0f, -0.5f - i * 0.3f, 0}, {1.0f, 1.0f, 6.0f});
        s.add_box({10, -6.0f, 0}, {40, 1, 20});
        Walker w(s, {0, 0.02f, 0});
        w.body->floor_snap_length = c.snap;
        // Lets the body land first; the count is then cleared so that landing does not blur it.
        w.walk(s, {0, 0, 0}, 0.2);
        w.floor_steps = 0;
        // With the snap the feet keep to the stairs nearly all the way down.
        w.walk(s, {3.0f, 0, 0}, 1.5);
        EXPECT_GE(w.floor_steps, c.min_floor_steps) << c.snap;
        EXPECT_LE(w.floor_steps, c.max_floor_steps) << c.snap;
        // Step i has its top at -0.3 * i. 3 m/s for 1.5 s ends near x = 4.5, where step 4 (-1.2)
        // meets step 5 (-1.5), and the tolerance admits both.
        EXPECT_NEAR(w.pos().y, -1.2f, 0.35f) << c.snap;
        // A drop deeper than the snap is a fall.
        w.walk(s, {3.0f, 0, 0}, 0.8);
        EXPECT_LT(w.pos().y, -2.2f) << c.snap;
        w.walk(s, {0, 0, 0}, 1.5);
        EXPECT_TRUE(w.body->is_on_floor()) << c.snap;
        EXPECT_NEAR(w.pos().y, -5.5f, 0.05f) << c.snap;
    }
}

TEST(MoveAndSlide, ReportsWhatItTouched) {
    PhysicsScene s;
    auto* ground = s.add_box({0, -0.5f, 0}, {40, 1, 40});
    ground->add_to_group("terrain");
    Walker w(s, {0, 0.3f, 0});
    w.walk(s, {0, 0, 0}, 0.5);
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(w.body->slide_collisions().empty());
    const auto& c = w.body->slide_collisions().back();
    EXPECT_EQ(c.collider.get(), ground);
    EXPECT_EQ(c.shape, 0);
    EXPECT_GT(c.normal.y, 0.5f);
}

// A height field of 61 × 61 samples 1 m apart rising along x at the given angle.
StaticBody* slope_field(PhysicsScene& s, float degrees) {
    auto map = std::make_shared<HeightMap>();
    map->columns = map->rows = 61;
    map->spacing = 1.0f;
    const float t = std::tan(degrees * DEG);
    for (int z = 0; z < 61; ++z)
        for (int x = 0; x < 61; ++x) map->samples.push_back(std::max(0.0f, (x - 30) * t));
    auto* b = s.add_body();
    Transform3 at;
    // Puts column 30, where the rise begins, at world x = 0, so the ground's height is tan(angle)
    // * x for x > 0: at 45°, column 35 stands at x = 5 and is 5 m high.
    at.origin = {-30, 0, -30};
    b->add_shape(ShapeDesc::height_field(map, at));
    return b;
}

TEST(MoveAndSlide, OnTheHeightField) {
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{25, true}, {45, true}, {65, false}};
    for (const auto& c : cases) {
        PhysicsScene s;
        slope_field(s, c.degrees);
        Walker w(s, {-5, 0.05f, 0});
        w.walk(s, {5.6f, 0, 0}, 3.0);
        if (c.climbs) {
            EXPECT_GT(w.pos().y, 3.0f) << c.degrees;
            // The round bottom touches the slope uphill of the feet, which therefore hang a little
            // above it: by 0.36 / cos(45°) - 0.36 = 0.15 m at 45°, within the tolerance.
            EXPECT_NEAR(w.pos().y, std::tan(c.degrees * DEG) * w.pos().x, 0.3f) << c.degrees;
            EXPECT_TRUE(w.body->is_on_floor()) << c.degrees;
        } else {
            EXPECT_LT(w.pos().y, 0.8f) << c.degrees;
        }
        // Walking back down the slope stays on the ground all the way.
        if (c.climbs) {
            w.floor_steps = 0;
            w.walk(s, {-5.6f, 0, 0}, 1.0);
            // One step in the air fails this. At 45° the ground drops 5.6 / 60 = 0.093 m per step,
            // well within the 0.55 m snap.
            EXPECT_EQ(w.floor_steps, 60) << c.degrees;
        }
    }
}

TEST(MoveAndSlide, NonFiniteVelocityStops) {
    PhysicsScene s;
    s.add_box({0, -0.5f, 0}, {40, 1, 40});
    Walker w(s, {0, 0.02f, 0});
    // Set and moved directly, because walk() would overwrite x and the NaN would never reach the
    // move.
    w.body->velocity = {std::nanf(""), 0, 0};
    w.body->move_and_slide(1.0 / 60.0);
    EXPECT_EQ(w.body->velocity, glm::vec3(0.0f));
    EXPECT_TRUE(std::isfinite(w.pos().x));
}

}  // namespace
}  // namespace zd::physics
