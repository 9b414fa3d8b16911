/*
 * Asks the physics world for rays, sphere overlaps, body counts and its layout revision in small
 * scenes, and checks the answers against known positions. A Query carries a mask and, if wanted, a
 * list of bodies to skip; a body answers when its layer shares a bit with the mask. Layer changes
 * and disabled shapes are checked at once, while moved and freed nodes are checked after
 * tree.step().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/character_body.h"
#include "physics_fixture.h"

namespace zd::physics {
namespace {

using testing::PhysicsScene;

TEST(PhysicsQueries, RayFollowsTheGamesLayerRule) {
    PhysicsScene s;
    // The ground: layer 1, mask 0. A body whose own mask is empty is still hit.
    auto* ground = s.add_box({0, -0.5f, 0}, {20, 1, 20});
    ground->set_collision_mask(0);
    struct Case {
        // Tested against the ground's layer 1: 3 & 1 is 1, a hit, while 2 & 1 and 0 & 1 are 0, a
        // miss.
        std::uint32_t mask;
        bool hit;
    } cases[] = {{1, true}, {3, true}, {2, false}, {0, false}};
    for (const auto& c : cases) {
        const RayHit h = s.world.ray({0, 5, 0}, {0, -5, 0}, Query{c.mask});
        EXPECT_EQ(h.hit, c.hit) << "mask " << c.mask;
        if (h) {
            EXPECT_NEAR(h.position.y, 0.0f, 1e-3f);
            EXPECT_NEAR(h.normal.y, 1.0f, 1e-4f);
            EXPECT_EQ(h.body, ground);
        }
    }
}

TEST(PhysicsQueries, RayExclusionsAndLayerChanges) {
    PhysicsScene s;
    auto* near_box = s.add_box({0, 2, 0}, {1, 1, 1});
    auto* far_box = s.add_box({0, 0, 0}, {1, 1, 1});
    Body* skip[] = {near_box};
    EXPECT_EQ(s.world.ray({0, 5, 0}, {0, -5, 0}).body, near_box);
    // Skipping the nearer box must let the ray go on to the one behind it, not turn the answer
    // into a miss.
    EXPECT_EQ(s.world.ray({0, 5, 0}, {0, -5, 0}, Query{1, skip}).body, far_box);
    near_box->set_collision_layer(0);  // like a corpse: rays pass through
    EXPECT_EQ(s.world.ray({0, 5, 0}, {0, -5, 0}, Query{3}).body, far_box);
}

TEST(PhysicsQueries, CompoundShapeIndicesSurviveDisabling) {
    PhysicsScene s;
    auto* trees = s.add_body();
    for (int i = 0; i < 4; ++i) {
        Transform3 at;
        at.origin = {i * 5.0f, 1.0f, 0.0f};
        EXPECT_EQ(trees->add_shape(ShapeDesc::cylinder(0.5f, 2.0f, at)), i);
    }
    // The cylinders stand 5 m apart with a radius of 0.5, so each ray can meet only the one it is
    // aimed at.
    auto shape_hit_at = [&](int i) { return s.world.ray({i * 5.0f, 10, 0}, {i * 5.0f, -1, 0}).shape; };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shape_hit_at(i), i);
    // With 0 and 2 out, a list closed up over the gaps would number shape 1 as 0 and shape 3 as 1;
    // callers must still get 1 and 3.
    trees->set_shape_disabled(0, true);
    trees->set_shape_disabled(2, true);
    EXPECT_FALSE(s.world.ray({0, 10, 0}, {0, -1, 0}).hit);
    EXPECT_FALSE(s.world.ray({10, 10, 0}, {10, -1, 0}).hit);
    EXPECT_EQ(shape_hit_at(1), 1);
    EXPECT_EQ(shape_hit_at(3), 3);
    trees->set_shape_disabled(0, false);
    EXPECT_EQ(shape_hit_at(0), 0);
    EXPECT_EQ(shape_hit_at(3), 3);
}

TEST(PhysicsQueries, HeightFieldSitsWhereItsSamplesSay) {
    PhysicsScene s;
    auto map = std::make_shared<HeightMap>();
    // Unequal counts, and unequal slopes along x and z, make a mix-up of columns and rows show up.
    // Samples run row by row, so (4, 3) is at 3 * 9 + 4 = 31, with height 10 + 6 + 1.5 + 6 = 23.5.
    map->columns = 9;
    map->rows = 7;
    map->spacing = 2.5f;
    for (int z = 0; z < map->rows; ++z)
        for (int x = 0; x < map->columns; ++x)
            map->samples.push_back(10.0f + x * 1.5f + z * 0.5f + (x == 4 && z == 3 ? 6.0f : 0.0f));
    auto* ground = s.add_body();
    Transform3 at;
    // The place of sample (0, 0), not of the field's middle: the grid covers x from -10 to 10 and
    // z from -7.5 to 7.5.
    at.origin = {-10.0f, 0.0f, -7.5f};
    ground->add_shape(ShapeDesc::height_field(map, at));
    // Inner samples (a ray exactly on the outer edge may pass beside the field).
    for (int z = 1; z + 1 < map->rows; ++z) {
        for (int x = 1; x + 1 < map->columns; ++x) {
            const float wx = -10.0f + x * 2.5f, wz = -7.5f + z * 2.5f;
            const RayHit h = s.world.ray({wx, 100, wz}, {wx, -100, wz});
            ASSERT_TRUE(h.hit) << x << "," << z;
            EXPECT_NEAR(h.position.y, map->samples[z * map->columns + x], 1e-3f) << x << "," << z;
        }
    }
    // Outside the grid there is nothing.
    EXPECT_FALSE(s.world.ray({-11, 100, 0}, {-11, -100, 0}).hit);
}

TEST(PhysicsQueries, NonFiniteQueriesAnswerNothing) {
    PhysicsScene s;
    // The box surrounds the origin, so with 0 in place of the NaN, or a finite end below the box,
    // the queries would find it; an empty answer can only come from the bad number.
    s.add_box({0, 0, 0}, {4, 4, 4});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(s.world.ray({nan, 5, 0}, {0, -5, 0}).hit);
    EXPECT_FALSE(s.world.ray({0, 5, 0}, {0, -inf, 0}).hit);
    EXPECT_TRUE(s.world.overlap_sphere({nan, 0, 0}, 1.0f).empty());
    EXPECT_TRUE(s.world.overlap_sphere({0, 0, 0}, nan).empty());
}

TEST(PhysicsQueries, SphereOverlapFiltersByMask) {
    PhysicsScene s;
    auto* wall = s.add_box({0, 0, 0}, {1, 1, 1});
    auto* fighter = s.add_body<StaticBody>({3, 0, 0}, 2, 3);
    fighter->add_shape(ShapeDesc::capsule(0.36f, 1.78f));
    // The sphere reaches from x = 0.3 to 2.7, just past the wall's face at 0.5 and the capsule's
    // side at 3 - 0.36 = 2.64.
    auto found = s.world.overlap_sphere({1.5f, 0, 0}, 1.2f, Query{3});
    EXPECT_EQ(found.size(), 2u);
    found = s.world.overlap_sphere({1.5f, 0, 0}, 1.2f, Query{2});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], fighter);
    Body* skip[] = {fighter};
    found = s.world.overlap_sphere({1.5f, 0, 0}, 1.2f, Query{3, skip});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], wall);
    EXPECT_TRUE(s.world.overlap_sphere({10, 0, 0}, 1.0f).empty());
}

TEST(PhysicsQueries, MovingANodeMovesItsBodyAtTheNextStep) {
    PhysicsScene s;
    auto* box = s.add_box({0, 0, 0}, {1, 1, 1});
    box->set_position({10, 0, 0});
    s.tree.step();
    EXPECT_FALSE(s.world.ray({0, 5, 0}, {0, -5, 0}).hit);
    EXPECT_TRUE(s.world.ray({10, 5, 0}, {10, -5, 0}).hit);
}

TEST(PhysicsQueries, BodiesLeaveTheWorldWithTheirNode) {
    PhysicsScene s;
    // Counted first, so the test does not depend on the world starting empty.
    const auto before = s.world.body_count();
    auto* box = s.add_box({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(s.world.body_count(), before + 1);
    // The pointer must not be used once the step below has run.
    box->queue_free();
    s.tree.step();
    EXPECT_EQ(s.world.body_count(), before);
    EXPECT_FALSE(s.world.ray({0, 5, 0}, {0, -5, 0}).hit);
}

TEST(PhysicsQueries, TheLayoutRevisionCountsWhatStandsStillAndNotWhatMovesByItself) {
    PhysicsScene s;
    auto* box = s.add_box({0, 0, 0}, {1, 1, 1});
    auto* ball = s.add_body<RigidBody>({0, 5, 0}, 1, 1);
    ball->add_shape(ShapeDesc::sphere(0.5f));
    auto* walker = s.add_body<CharacterBody>({5, 1, 0}, 2, 1);
    walker->add_shape(ShapeDesc::capsule(0.4f, 1.8f));
    s.tree.step();
    // Read after a step, so that adding the three bodies does not count as a change in what
    // follows.
    auto rev = s.world.layout_revision();
    walker->velocity = {1, 0, 0};
    for (int i = 0; i < 10; ++i) {
        walker->move_and_slide(SceneTree::FIXED_DT);
        s.tree.step();
    }
    EXPECT_EQ(s.world.layout_revision(), rev) << "a falling ball and a walking character";
    // The rows act on the same box one after another, so their order matters: freeing it has to
    // come last.
    const std::pair<const char*, void (*)(StaticBody&)> changes[] = {
        {"moved", [](StaticBody& b) { b.set_position({0, -1, 0}); }},
        {"shape disabled", [](StaticBody& b) { b.set_shape_disabled(0, true); }},
        {"shape added", [](StaticBody& b) { b.add_shape(ShapeDesc::sphere(1.0f)); }},
        {"layer changed", [](StaticBody& b) { b.set_collision_layer(4); }},
        {"freed", [](StaticBody& b) { b.queue_free(); }},
    };
    for (const auto& [what, change] : changes) {
        // Read anew for each row, so every change must raise the revision by itself and cannot
        // pass on an earlier one's rise.
        rev = s.world.layout_revision();
        change(*box);
        // Moves and frees reach the world with the step, so the revision is compared only
        // afterwards.
        s.tree.step();
        EXPECT_GT(s.world.layout_revision(), rev) << what;
    }
}

}  // namespace
}  // namespace zd::physics
