/*
 * Drives a SceneTree through frame, which runs the fixed steps owed for the time passed, and
 * advance, which steps headless for a given time. The tests check how many steps run, how time
 * scale and pause change deltas and timers, and when delayed callbacks fire. Each test has its own
 * tree, so counts and clocks start afresh.
 */
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

namespace zd {

TEST(SceneTree, FrameRunsOwedFixedStepsAndCapsCatchUp) {
    SceneTree tree;
    tree.frame(SceneTree::FIXED_DT * 3.5);
    EXPECT_EQ(tree.physics_step_count(), 3u);
    // 0.5 + 0.6 = 1.1 steps are owed, so one runs and 0.1 stays.
    tree.frame(SceneTree::FIXED_DT * 0.6);  // the half step owed plus this one
    EXPECT_EQ(tree.physics_step_count(), 4u);
    tree.frame(10.0);  // a stall: at most MAX_CATCH_UP steps, the rest dropped
    EXPECT_EQ(tree.physics_step_count(), 4u + SceneTree::MAX_CATCH_UP);
    // Had the stall's remainder been kept, more steps would run here.
    tree.frame(SceneTree::FIXED_DT * 0.5);
    EXPECT_EQ(tree.physics_step_count(), 4u + SceneTree::MAX_CATCH_UP);
}

TEST(SceneTree, PhysicsAndProcessDeltasFollowTimeScale) {
    SceneTree tree;
    struct Probe : Node {
        double physics = 0, frame = 0;
        void physics_process(double dt) override { physics += dt; }
        void process(double dt) override { frame += dt; }
    };
    auto* p = tree.root()->add<Probe>();
    tree.set_time_scale(0.5);
    tree.advance(1.0);
    EXPECT_NEAR(p->physics, 0.5, 1e-9);
    EXPECT_NEAR(p->frame, 0.5, 1e-9);
    EXPECT_NEAR(tree.real_time(), 1.0, 1e-9);
}

// One timer of 0.5 s and the clock settings it runs under.
struct TimerCase {
    Clock clock;
    bool run_while_paused;
    double scale;
    bool paused;
    double seconds_until_fired;  // of real time; < 0: never within 2 s
};

class TimerTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTest, FiresAfterItsClock) {
    const TimerCase c = GetParam();
    SceneTree tree;
    Node* owner = tree.root()->add<Node>();
    double fired_at = -1;
    tree.after(owner, 0.5, [&] { fired_at = tree.real_time(); }, c.clock, c.run_while_paused);
    // Set after the timer starts, so a waiting timer must follow scale and pause.
    tree.set_time_scale(c.scale);
    tree.set_paused(c.paused);
    tree.advance(2.0);
    if (c.seconds_until_fired < 0) EXPECT_LT(fired_at, 0);
    else EXPECT_NEAR(fired_at, c.seconds_until_fired, 1.5 * tree.step_real_seconds()) << "within a headless step";
}

// At half speed 0.5 s of game time takes 1 s of real time, while a timer on the real clock still
// needs 0.5 s. Under pause the game clock timer goes on only if run_while_paused is set.
INSTANTIATE_TEST_SUITE_P(Clocks, TimerTest,
                         ::testing::Values(TimerCase{Clock::Game, true, 1.0, false, 0.5},
                                           TimerCase{Clock::Game, true, 0.5, false, 1.0},
                                           TimerCase{Clock::Real, true, 0.5, false, 0.5},
                                           TimerCase{Clock::Game, true, 1.0, true, 0.5},
                                           TimerCase{Clock::Game, false, 1.0, true, -1}));

TEST(SceneTree, TimerOfFreedOwnerNeverRuns) {
    SceneTree tree;
    Node* owner = tree.root()->add<Node>();
    bool ran = false;
    tree.after(owner, 0.1, [&] { ran = true; });
    // The owner goes at the end of the first frame, well before the 0.1 s are over.
    owner->queue_free();
    tree.advance(0.5);
    EXPECT_FALSE(ran);
}

TEST(SceneTree, AfterFramesCountsFrameEnds) {
    SceneTree tree;
    Node* owner = tree.root()->add<Node>();
    std::uint64_t at = 0;
    tree.after_frames(owner, 3, [&] { at = tree.frame_count(); });
    tree.advance(10 * SceneTree::FIXED_DT);
    EXPECT_EQ(at, 2u) << "runs at the end of the third frame (counted from 0)";
}

}  // namespace zd
