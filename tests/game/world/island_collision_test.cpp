// A fighter's capsule on the built island: on its ground and against its trees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/character_body.h"
#include "game/world/tree_body.h"
#include "island_fixture.h"

namespace zd::game {
namespace {

using testing::island;

// The walk test below tells ground contacts by shape 0 of the terrain's body, the same index that
// is expected for the grid here.
TEST(IslandCollision, TheGroundIsQueriedThroughItsGrid) {
    EXPECT_EQ(island().terrain->body->grid_shape(), 0);
}

TEST(IslandCollision, FightersWalkTheGroundAndStopAtTrees) {
    testing::Island& is = island();
    const Terrain& t = *is.terrain;
    // A tree standing alone on gentle ground with open ground to its west.
    TreeBody* trees = nullptr;
    int tree = -1;
    for (const auto& c : is.props->children()) {
        auto* tb = dynamic_cast<TreeBody*>(c.get());
        for (std::size_t i = 0; tb && tree < 0 && i < tb->entries.size(); ++i) {
            const PropEntry& e = tb->entries[i];
            // The slope is sampled 3 m west of the trunk, on the stretch the capsule will walk. A
            // normal with y = 0.97 leans about 14 degrees.
            if (e.kind != "pine" || t.normal_at(e.pos.x - 3.0f, e.pos.z).y < 0.97f) continue;
            bool alone = true;
            for (const auto& other : tb->entries)
                if (&other != &e && glm::length(other.pos - e.pos) < 8.0f) alone = false;
            if (alone && !t.is_water(e.pos.x - 5.0f, e.pos.z)) {
                trees = tb;
                // The entry's index doubles as its shape index in the body: the contact check and
                // the trunk radius below both use it that way.
                tree = static_cast<int>(i);
            }
        }
        if (tree >= 0) break;
    }
    ASSERT_GE(tree, 0);
    const glm::vec3 base = trees->entries[tree].pos;

    auto* body = is.tree.root()->add<physics::CharacterBody>();
    body->set_capsule(0.36f, 1.78f, 0.89f);
    body->floor_max_angle = 52.0f * 3.14159265f / 180.0f;
    body->floor_snap_length = 0.55f;
    // It starts 5 m west and is driven east for 90 steps of 1/60 s at 5 m/s. Unhindered that is
    // 7.5 m, so it would pass the trunk by 2.5 m.
    body->set_position({base.x - 5.0f, t.height_at(base.x - 5.0f, base.z) + 0.05f, base.z});
    bool met_tree = false, met_ground = false;
    for (int i = 0; i < 90; ++i) {
        glm::vec3 v = body->velocity;
        // Set anew each step, so the body keeps pressing east whatever the last slide did to its
        // velocity.
        v.x = 5.0f;
        v.z = 0.0f;
        // In the air the fall gains 0.4 m/s a step, down to -60. On the floor it is held at -2 or
        // above, so no fall speed builds up while walking.
        v.y = body->is_on_floor() ? std::max(v.y, -2.0f) : std::max(v.y - 0.4f, -60.0f);
        body->velocity = v;
        body->move_and_slide(1.0 / 60.0);
        for (const auto& c : body->slide_collisions()) {
            met_tree |= c.collider.get() == trees && c.shape == tree;
            met_ground |= c.collider.get() == t.body && c.shape == 0 && c.normal.y > 0.9f;
        }
    }
    const glm::vec3 at = body->global_position();
    EXPECT_TRUE(met_tree);
    EXPECT_TRUE(met_ground);
    EXPECT_TRUE(body->is_on_floor());
    // Stopped at the trunk, or slid round it: never through it.
    EXPECT_GT(glm::length(glm::vec2(at.x - base.x, at.z - base.z)), trees->shape(tree)->radius + 0.35f);
    EXPECT_NEAR(at.y, t.height_at(at.x, at.z), 0.3f);
    // The island is shared with other tests, so the capsule must not stay in it. The step after
    // the request lets the queued removal happen.
    body->queue_free();
    is.tree.step();
}

}  // namespace
}  // namespace zd::game
