// The local player's intents come from the action map's per-step view.
#include "game/actors/intents.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "game/core/input_setup.h"
#include "support/sdl_events.h"

namespace zd::game {
namespace {

using namespace zd::input::test;

struct Driver : Node {
    std::vector<Intents> steps;
    void physics_process(double) override {
        Intents in;
        read_action_intents(in, input::Actions::get());
        steps.push_back(in);
    }
};

class ActionIntents : public ::testing::Test {
protected:
    ActionIntents() {
        input::Actions::get().clear();
        register_default_bindings(input::Actions::get());
        input = tree.root()->add<input::Input>();
        driver = tree.root()->add<Driver>();
    }
    ~ActionIntents() override { input::Actions::get().clear(); }
    SceneTree tree;
    input::Input* input = nullptr;
    Driver* driver = nullptr;
};

TEST_F(ActionIntents, MovementButtonsAndPulses) {
    input->feed(key_event(SDL_SCANCODE_W, true));
    input->feed(key_event(SDL_SCANCODE_D, true));
    input->feed(pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f));  // fire on the pad
    tree.frame(SceneTree::FIXED_DT);
    // A jump and a reload tapped within one frame, between two steps.
    input->feed(key_event(SDL_SCANCODE_SPACE, true));
    input->feed(key_event(SDL_SCANCODE_SPACE, false));
    input->feed(key_event(SDL_SCANCODE_R, true));
    input->feed(key_event(SDL_SCANCODE_R, false));
    tree.frame(SceneTree::FIXED_DT);
    tree.frame(SceneTree::FIXED_DT);
    ASSERT_EQ(driver->steps.size(), 3u);
    const Intents& first = driver->steps[0];
    EXPECT_EQ(first.in_move, glm::vec2(1.0f, 1.0f));
    EXPECT_TRUE(first.in_fire);
    EXPECT_TRUE(first.fire_pressed);
    EXPECT_FALSE(first.in_jump);
    const Intents& tap = driver->steps[1];
    EXPECT_TRUE(tap.in_jump && tap.jump_pressed) << "the tap holds jump for one step";
    EXPECT_TRUE(tap.want_reload);
    EXPECT_FALSE(tap.fire_pressed);
    EXPECT_TRUE(tap.in_fire);
    const Intents& after = driver->steps[2];
    EXPECT_FALSE(after.in_jump || after.jump_pressed || after.want_reload);
}

}  // namespace
}  // namespace zd::game
