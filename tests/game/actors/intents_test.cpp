// The local player's intents come from the action map's per-step view, and a fighter acts on its
// intents alone: the hotbar, the item wheel, the emote and interact included.
#include "game/actors/intents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "fighter_stage.h"
#include "game/actors/char_anim_layers.h"
#include "game/actors/player.h"
#include "game/core/db.h"
#include "game/core/input_setup.h"
#include "game/world/interactable.h"
#include "game/world/match.h"
#include "support/sdl_events.h"

namespace zd::game {
namespace {

using namespace zd::input::test;

// These tests check both ends of a fighter's control path. Fed key and pad events pass through the
// action map into one Intents record per physics step, and a fighter then acts on intents written
// straight into it. The first half records what read_action_intents gives at each step, so holds,
// taps and one-step pulses can be compared step by step. The second half sets intents by hand and
// watches the selected slot, the body mode or a chest's use count. The action map is shared by the
// whole process, so tests clear it before relying on it.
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
    // Actions::get() is one shared instance, so bindings left by an earlier test are cleared
    // before the defaults go in.
    ActionIntents() {
        input::Actions::get().clear();
        register_default_bindings(input::Actions::get());
        input = tree.root()->add<input::Input>();
        driver = tree.root()->add<Driver>();
    }
    ~ActionIntents() override { input::Actions::get().clear(); }
    // The tree owns the two nodes pointed to below, and as a member it outlives the destructor
    // body that clears the action map.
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
    // Press and release both arrive before the next step, so the key is already up when the step
    // runs. A view of the current key state alone would miss the tap.
    input->feed(key_event(SDL_SCANCODE_SPACE, false));
    input->feed(key_event(SDL_SCANCODE_R, true));
    input->feed(key_event(SDL_SCANCODE_R, false));
    tree.frame(SceneTree::FIXED_DT);
    tree.frame(SceneTree::FIXED_DT);
    ASSERT_EQ(driver->steps.size(), 3u);
    const Intents& first = driver->steps[0];
    // W and D together give (1, 1): the move is not scaled to unit length here.
    EXPECT_EQ(first.in_move, glm::vec2(1.0f, 1.0f));
    EXPECT_TRUE(first.in_fire);
    EXPECT_TRUE(first.fire_pressed);
    EXPECT_FALSE(first.in_jump);
    const Intents& tap = driver->steps[1];
    EXPECT_TRUE(tap.in_jump && tap.jump_pressed) << "the tap holds jump for one step";
    EXPECT_TRUE(tap.want_reload);
    // The trigger is still down from the first frame, so the press edge is gone while the hold
    // stays.
    EXPECT_FALSE(tap.fire_pressed);
    EXPECT_TRUE(tap.in_fire);
    const Intents& after = driver->steps[2];
    EXPECT_FALSE(after.in_jump || after.jump_pressed || after.want_reload);
}

TEST_F(ActionIntents, SlotKeysTheItemWheelAndInteract) {
    input->feed(key_event(SDL_SCANCODE_3, true));
    input->feed(key_event(SDL_SCANCODE_E, true));
    tree.frame(SceneTree::FIXED_DT);
    input->feed(key_event(SDL_SCANCODE_3, false));
    input->feed(pad_button_event(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    tree.frame(SceneTree::FIXED_DT);
    input->feed(pad_button_event(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
    input->feed(pad_button_event(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    input->feed(key_event(SDL_SCANCODE_E, false));
    tree.frame(SceneTree::FIXED_DT);
    // Nothing is fed before this fourth frame; D-pad left stays down from the third.
    tree.frame(SceneTree::FIXED_DT);
    ASSERT_EQ(driver->steps.size(), 4u);
    const Intents& first = driver->steps[0];
    // Key 3 gives slot 2, since slots count from zero and -1 means no choice.
    EXPECT_EQ(first.select_slot, 2);
    EXPECT_EQ(first.cycle, 0);
    EXPECT_TRUE(first.interact && first.interact_pressed);
    EXPECT_EQ(first.emote, -1) << "the emote is the player's to choose";
    const Intents& next = driver->steps[1];
    EXPECT_EQ(next.select_slot, -1);
    EXPECT_EQ(next.cycle, 1);
    EXPECT_TRUE(next.interact);
    EXPECT_FALSE(next.interact_pressed);
    const Intents& previous = driver->steps[2];
    EXPECT_EQ(previous.cycle, -1);
    EXPECT_FALSE(previous.interact || previous.interact_pressed);
    EXPECT_EQ(driver->steps[3].cycle, 0) << "a held button cycles once";
}

// Slots 0, 1 and 3 hold weapons; the fighter stands on the stage's floor.
struct IntentsDrive : ::testing::Test {
    test::Stage s;
    Fighter& f = s.add();
    IntentsDrive() {
        for (int i : {0, 1, 3})
            f.set_slot(i, std::make_unique<test::LogWeapon>("w" + std::to_string(i), nullptr));
        // Half a second lets the fighter settle, as the emote test needs it on the floor.
        s.steps(30);
    }
};

TEST_F(IntentsDrive, AFighterTakesItsSlotItemWheelAndEmoteFromItsIntentsAlone) {
    struct Row {
        int select_slot, cycle, selected;
    };
    // Run in order, each row starts from the slot the last one left. From 3, +1 wraps to 0, and -1
    // wraps back to 3. From 1, -1 gives 0, and asking for slot 5, which holds no weapon, leaves 0
    // selected.
    for (const Row r :
         {Row{3, 0, 3}, Row{-1, 1, 0}, Row{-1, -1, 3}, Row{1, 0, 1}, Row{-1, -1, 0}, Row{5, 0, 0}}) {
        f.intents.select_slot = r.select_slot;
        f.intents.cycle = r.cycle;
        s.steps(1);
        EXPECT_EQ(f.selected, r.selected) << r.select_slot << " " << r.cycle;
        EXPECT_EQ(f.intents.select_slot, -1) << "taken once";
        EXPECT_EQ(f.intents.cycle, 0) << "taken once";
    }
    ASSERT_TRUE(f.is_on_floor());
    f.intents.emote = anim::emote_index("emote_dance");
    // A negative index would mean no emote, so the test stops here instead of going on with
    // nothing to play.
    ASSERT_GE(f.intents.emote, 0);
    s.steps(1);
    EXPECT_EQ(f.body_mode(), "emote_dance");
    EXPECT_EQ(f.intents.emote, -1) << "taken once";
    // The intent is -1 again by now, so this asks for the name of no emote; 99 on the next line
    // tries an index past the list.
    EXPECT_EQ(anim::emote_id(f.intents.emote), nullptr);
    EXPECT_EQ(anim::emote_id(99), nullptr);
}

// A player whose intents come from the test, not from the action map.
struct ScriptedPlayer : Player {
    // Left empty so that a step does not overwrite the intents the test has just set.
    void read_input(double) override {}
};

// A chest-like object that counts its uses.
struct Usable : Interactable {
    int uses = 0;
    void use(Fighter&) override { ++uses; }
};

TEST(IntentsDriveAPlayer, ItInteractsFromItsIntentsAlone) {
    input::Actions::get().clear();
    test::Stage s;
    s.tree.root()->add<Db>();
    auto* match = s.tree.root()->add<Match>();
    auto* p = match->add<ScriptedPlayer>();
    match->register_fighter(*p);
    s.player = p;
    auto* chest = match->add<Usable>();
    chest->set_global_position({1.5f, 0, 0});
    s.steps(2);
    // Both the hold and the press edge are set, as they would be on the first step of a real
    // press.
    p->intents.interact = p->intents.interact_pressed = true;
    s.steps(1);
    EXPECT_EQ(chest->uses, 1);
    p->intents.interact = p->intents.interact_pressed = false;
    s.steps(5);
    EXPECT_EQ(chest->uses, 1);
    // An object that wants interact held fills its bar while the intents hold it.
    chest->hold_time = 0.5;
    // Only the hold is set this time; interact_pressed stays false, so the bar has to fill from
    // the hold alone.
    p->intents.interact = true;
    s.steps(15);
    // Half a second is 30 steps, so 15 steps fill half the bar. The tolerance is a little over one
    // step's share, 1/30.
    EXPECT_NEAR(p->interact_progress, 0.5f, 0.04f);
    EXPECT_EQ(chest->uses, 1);
    // The count goes on from the 15 steps already held. A chest that is never used gives -1, which
    // fails the check too.
    EXPECT_NEAR(s.steps_until([&] { return chest->uses == 2; }), 15, 1) << "half a second in all";
}

}  // namespace
}  // namespace zd::game
