// Input reaches the fixed step once: presses and releases between two steps are seen in exactly
// the next step, whatever the frame rate and the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "support/sdl_events.h"

namespace zd::input {
namespace {

using namespace zd::input::test;

// What the fixed step saw of "jump", step by step.
struct StepProbe : Node {
    struct Seen {
        bool pressed, just_pressed, just_released;
    };
    std::vector<Seen> steps;
    void physics_process(double) override {
        const Actions& a = Actions::get();
        steps.push_back({a.step_pressed("jump"), a.step_just_pressed("jump"), a.step_just_released("jump")});
    }
    int count(bool Seen::*field) const {
        int n = 0;
        for (const Seen& s : steps) n += s.*field;
        return n;
    }
};

class StepInput : public ::testing::Test {
protected:
    StepInput() {
        Actions::get().clear();
        Actions::get().add_binding("jump", key(SDL_SCANCODE_SPACE));
        input = tree.root()->add<Input>();
        probe = tree.root()->add<StepProbe>();
    }
    ~StepInput() override { Actions::get().clear(); }
    SceneTree tree;
    Input* input = nullptr;
    StepProbe* probe = nullptr;
};

struct Rate {
    int fps;
    double scale;  // 0.1: a hit-stop
};

class StepInputRates : public StepInput, public ::testing::WithParamInterface<Rate> {};

TEST_P(StepInputRates, PressAndReleaseAreSeenOnceInTheNextStep) {
    const Rate r = GetParam();
    tree.set_time_scale(r.scale);
    const double dt = 1.0 / r.fps;
    std::size_t steps_at_press = 0, steps_at_release = 0;
    for (int f = 0; f < r.fps * 2; ++f) {
        if (f == r.fps / 3) {
            input->feed(key_event(SDL_SCANCODE_SPACE, true));
            steps_at_press = probe->steps.size();
        }
        if (f == r.fps) {
            input->feed(key_event(SDL_SCANCODE_SPACE, false));
            steps_at_release = probe->steps.size();
        }
        tree.frame(dt);
    }
    ASSERT_GT(probe->steps.size(), steps_at_release + 1);
    EXPECT_EQ(probe->count(&StepProbe::Seen::just_pressed), 1);
    EXPECT_EQ(probe->count(&StepProbe::Seen::just_released), 1);
    EXPECT_TRUE(probe->steps[steps_at_press].just_pressed) << "the first step after the press";
    EXPECT_TRUE(probe->steps[steps_at_release].just_released) << "the first step after the release";
    EXPECT_TRUE(probe->steps[steps_at_release - 1].pressed);
    EXPECT_FALSE(probe->steps[steps_at_release].pressed);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, StepInputRates,
                         ::testing::Values(Rate{30, 1.0}, Rate{60, 1.0}, Rate{144, 1.0}, Rate{60, 0.1}, Rate{144, 0.1}));

TEST_F(StepInput, ATapShorterThanAStepHoldsTheActionForOneStep) {
    tree.set_time_scale(0.1);  // frames with no step between press and release
    tree.frame(1.0 / 60.0);
    input->feed(key_event(SDL_SCANCODE_SPACE, true));
    tree.frame(1.0 / 60.0);
    input->feed(key_event(SDL_SCANCODE_SPACE, false));
    for (int i = 0; i < 30; ++i) tree.frame(1.0 / 60.0);
    EXPECT_EQ(probe->count(&StepProbe::Seen::pressed), 1);
    EXPECT_EQ(probe->count(&StepProbe::Seen::just_pressed), 1);
    EXPECT_EQ(probe->count(&StepProbe::Seen::just_released), 1);
}

TEST_F(StepInput, AStickMovingWhileHeldDoesNotPressAgain) {
    // A wobbling stick past its dead zone must not race the focus down a menu (frame view) nor
    // fire again (step view).
    Actions& a = Actions::get();
    a.add_binding("ui_down", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 1));
    a.add_binding("fire", pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1));
    struct FrameProbe : Node {
        int presses = 0;
        void process(double) override { presses += Actions::get().just_pressed("ui_down"); }
    };
    auto* frames = tree.root()->add<FrameProbe>();
    int step_presses = 0;
    const float wobble[] = {0.7f, 0.95f, 0.6f, 0.9f, 0.55f, 1.0f, 0.8f};
    for (float v : wobble) {
        input->feed(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, v));
        input->feed(pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, v));
        tree.frame(1.0 / 60.0);
        step_presses += a.step_just_pressed("fire");
    }
    EXPECT_EQ(frames->presses, 1);
    EXPECT_EQ(step_presses, 1);
    EXPECT_TRUE(a.pressed("ui_down"));
    // Back inside the dead zone and out again: a new press.
    input->feed(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, 0.3f));
    tree.frame(1.0 / 60.0);
    input->feed(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, 0.8f));
    tree.frame(1.0 / 60.0);
    EXPECT_EQ(frames->presses, 2);
}

}  // namespace
}  // namespace zd::input
