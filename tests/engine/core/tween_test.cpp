/*
 * Runs tweens on a local SceneTree whose time the tests move by hand, so nothing waits for a real
 * clock. Each tween hangs on a node under the root and reports through lambdas that write to the
 * test's locals. The easing curves need no tree and are checked as a plain function.
 */
#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace zd {

TEST(Tween, LinearValueReachesTargetAndFreesItself) {
    SceneTree tree;
    Node* owner = tree.root()->add<Node>();
    double v = 0;
    bool finished = false;
    Tween* tw = Tween::create(owner);
    tw->value([&](double x) { v = x; }, 0.0, 10.0, 0.5);
    tw->finished.connect(owner, [&] { finished = true; });
    Weak<Tween> weak(tw);
    tree.advance(0.25);
    EXPECT_NEAR(v, 5.0, 0.25);
    // 0.25 + 0.3 s passes the 0.5 s duration, so the value must end on exactly 10 without
    // overshooting.
    tree.advance(0.3);
    EXPECT_DOUBLE_EQ(v, 10.0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(weak);
}

TEST(Tween, DiesWithItsOwner) {
    SceneTree tree;
    Node* owner = tree.root()->add<Node>();
    int calls = 0;
    Tween::create(owner)->value([&](double) { ++calls; }, 0, 1, 1.0);
    tree.step();
    owner->queue_free();
    tree.advance(0.5);
    // The single call comes from the step before queue_free; the half second afterwards adds none.
    EXPECT_EQ(calls, 1);
}

TEST(Tween, EaseOutIsAheadOfLinearAndHitsTheEnds) {
    for (Trans t : {Trans::Sine, Trans::Quad, Trans::Cubic, Trans::Expo}) {
        EXPECT_NEAR(ease_value(0.0, t, Ease::Out), 0.0, 1e-3);
        EXPECT_NEAR(ease_value(1.0, t, Ease::Out), 1.0, 1e-9);
        EXPECT_GT(ease_value(0.3, t, Ease::Out), 0.3);
    }
    EXPECT_DOUBLE_EQ(ease_value(0.3, Trans::Linear, Ease::Out), 0.3);
}

TEST(Tween, StepsRunInSequenceWithCallbacks) {
    SceneTree tree;
    Node* owner = tree.root()->add<Node>();
    std::vector<std::string> order;
    double v = 0;
    Tween::create(owner)
        ->value([&](double x) { v = x; }, 0, 1, 0.1)
        .callback([&] { order.push_back("mid@" + std::to_string(static_cast<int>(v))); })
        .interval(0.1)
        .callback([&] { order.push_back("end"); });
    tree.advance(0.5);
    // The cast to int truncates, so mid@1 shows that v had reached its full 1 before the callback
    // ran.
    EXPECT_EQ(order, (std::vector<std::string>{"mid@1", "end"}));
}

}  // namespace zd
