/*
 * Drives a ribbon trail behind a joint that is moved by hand, one scene step per move, and checks
 * the points it keeps, how it ends and the shape of its strip. The ribbon samples its target as
 * the tree steps, so the joint has to move first. Because a fading ribbon frees itself, its end is
 * watched through a weak handle. The last test reads the mesh, which stores two vertices for each
 * point, from the tail to the newest.
 */
#include "game/combat/ribbon_trail.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh.h"

namespace zd::game {
namespace {

// Member order matters: the tree comes first because the joint and ribbon are added to its root,
// and it is destroyed last.
struct Trail {
    SceneTree tree;
    Node3D* joint = tree.root()->add<Node3D>("Joint");
    RibbonTrail* ribbon = tree.root()->add<RibbonTrail>();
    Weak<RibbonTrail> handle{ribbon};

    Trail() {
        ribbon->target = joint;
        ribbon->max_points = 6;
    }
    void move_by(const glm::vec3& d, int frames) {
        for (int i = 0; i < frames; ++i) {
            joint->set_position(joint->position() + d);
            tree.step();
        }
    }
};

TEST(RibbonTrail, KeepsTheNewestPointsOfAMovingJointAndShrinksAwayWhenItStops) {
    Trail t;
    // Ten moves of 0.5 m end at x = 5; the six points kept run from 2.5 to 5.
    t.move_by({0.5f, 0, 0}, 10);
    ASSERT_EQ(t.ribbon->points().size(), 6u);
    EXPECT_FLOAT_EQ(t.ribbon->points().back().x, 5.0f);
    t.move_by({0.05f, 0, 0}, 1);  // shorter than min_step: no new point, the oldest goes
    EXPECT_EQ(t.ribbon->points().size(), 5u);
    t.move_by({0, 0, 0}, 10);
    // A resting joint costs the ribbon one point a frame, from five down to two, where it stops.
    // It stays alive, ready for the joint to move again.
    EXPECT_EQ(t.ribbon->points().size(), 2u);
    EXPECT_NE(t.handle.get(), nullptr);
}

TEST(RibbonTrail, FadesOutWithinAThirdOfASecondOnceItsJointIsGone) {
    for (const bool by_call : {false, true}) {
        Trail t;
        // About 30 points fit without being dropped. Losing one a frame would take longer than the
        // 21 frames allowed, so fading has to be faster than the shrinking at rest.
        t.ribbon->max_points = 40;
        t.move_by({0.3f, 0, 0}, 30);
        if (by_call)
            t.ribbon->fade_out();
        else
            t.tree.root()->remove_child(t.joint);
        int frames = 0;
        while (t.handle.get() && frames < 60) {
            t.tree.step();
            ++frames;
        }
        EXPECT_EQ(t.handle.get(), nullptr);
        EXPECT_LE(frames, 21) << by_call;
    }
}

TEST(RibbonTrail, AStretchPointingAtTheEyeKeepsItsWidth) {
    // Without a camera the strip faces an eye 100 m above the origin, so a joint rising at the
    // origin points straight at it; with one, a joint running toward it level does the same.
    struct Row {
        const char* name;
        bool camera;
        glm::vec3 start, step;
    };
    for (const Row& row : {Row{"up under the eye", false, {0, 0, 0}, {0, 0.5f, 0}},
                           Row{"level at a camera", true, {0, 1, 0}, {0.5f, 0, 0}}}) {
        Trail t;
        t.tree.set_drawn(true);
        if (row.camera) {
            auto* cam = t.tree.root()->add<Camera3D>();
            cam->set_position({20, 1, 0});
            cam->make_current();
        }
        t.joint->set_position(row.start);
        // Eight moves are enough to fill the six points, and 4 m of travel stays well short of the
        // camera at x = 20.
        t.move_by(row.step, 8);
        ASSERT_NE(t.ribbon->mesh, nullptr) << row.name;
        const auto& pos = t.ribbon->mesh->data().positions;
        const std::size_t n = pos.size() / 2;
        ASSERT_EQ(n, 6u) << row.name;
        // The strip tapers to nothing at the tail, so point 0 has no width to measure. Point 3 of
        // 6 has half of the full 2 · width.
        for (std::size_t i = 1; i < n; ++i) {
            const glm::vec3 across = pos[2 * i + 1] - pos[2 * i];
            EXPECT_NEAR(glm::length(across), 2.0f * t.ribbon->width * static_cast<float>(i) / n, 1e-5f)
                << row.name << " point " << i;
            // The cross product of the view direction and the stretch vanishes when they are
            // parallel, so the ribbon needs another sideways axis there, still at right angles to
            // the motion.
            EXPECT_NEAR(glm::dot(across, row.step), 0.0f, 1e-5f) << row.name << " point " << i;
        }
    }
}

}  // namespace
}  // namespace zd::game
