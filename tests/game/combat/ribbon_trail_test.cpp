#include "game/combat/ribbon_trail.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace zd::game {
namespace {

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
    t.move_by({0.5f, 0, 0}, 10);
    ASSERT_EQ(t.ribbon->points().size(), 6u);
    EXPECT_FLOAT_EQ(t.ribbon->points().back().x, 5.0f);
    t.move_by({0.05f, 0, 0}, 1);  // shorter than min_step: no new point, the oldest goes
    EXPECT_EQ(t.ribbon->points().size(), 5u);
    t.move_by({0, 0, 0}, 10);
    EXPECT_EQ(t.ribbon->points().size(), 2u);
    EXPECT_NE(t.handle.get(), nullptr);
}

TEST(RibbonTrail, FadesOutWithinAThirdOfASecondOnceItsJointIsGone) {
    for (const bool by_call : {false, true}) {
        Trail t;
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

}  // namespace
}  // namespace zd::game
