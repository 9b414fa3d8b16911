/*
 * Tests how device events become named actions, by feeding made-up SDL events through read_event
 * into the one shared Actions object. A test binds inputs to an action, sends events and then asks
 * whether it is pressed, has just changed and how strongly it is held. The just states last until
 * end_frame, which the tests call themselves where a frame boundary matters. Since the object
 * outlives each test, the fixture clears it on both sides.
 */
#include "engine/input/actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/input/input_event.h"
#include "support/sdl_events.h"

namespace zd::input {
namespace {

using namespace zd::input::test;

class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override { a.clear(); }
    void TearDown() override { a.clear(); }
    // The result is dereferenced unchecked, so ev must be one that read_event accepts; SDL_QUIT or
    // a wheel event of 0 gives an empty result.
    void send(const SDL_Event& ev) { a.handle(*read_event(ev)); }
    Actions& a = Actions::get();
};

TEST_F(ActionsTest, EachKindOfBindingPressesAndReleasesItsAction) {
    struct Case {
        const char* what;
        Binding binding;
        SDL_Event down;
        SDL_Event up;
    };
    const Case cases[] = {
        {"key", key(SDL_SCANCODE_W), key_event(SDL_SCANCODE_W, true), key_event(SDL_SCANCODE_W, false)},
        {"mouse", mouse_button(SDL_BUTTON_LEFT), mouse_button_event(SDL_BUTTON_LEFT, true),
         mouse_button_event(SDL_BUTTON_LEFT, false)},
        {"pad button", pad_button(SDL_CONTROLLER_BUTTON_A), pad_button_event(SDL_CONTROLLER_BUTTON_A, true),
         pad_button_event(SDL_CONTROLLER_BUTTON_A, false)},
        {"stick up", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -1),
         pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, -1.0f), pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, 0.0f)},
        {"trigger", pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1),
         pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f),
         pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.clear();
        a.add_binding("act", c.binding);
        send(c.down);
        EXPECT_TRUE(a.pressed("act"));
        EXPECT_TRUE(a.just_pressed("act"));
        EXPECT_FLOAT_EQ(a.strength("act"), 1.0f);
        // Ends the frame with the input still down: pressed must outlast it and just_pressed must
        // not.
        a.end_frame();
        EXPECT_TRUE(a.pressed("act"));
        EXPECT_FALSE(a.just_pressed("act"));
        send(c.up);
        EXPECT_FALSE(a.pressed("act"));
        EXPECT_TRUE(a.just_released("act"));
        EXPECT_FLOAT_EQ(a.strength("act"), 0.0f);
    }
}

TEST_F(ActionsTest, UnboundInputsAndOtherDirectionsLeaveTheActionAlone) {
    // A binding is an axis and a direction together, so a push the other way on this axis and a
    // negative push on another axis both miss it.
    a.add_binding("left", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1));
    send(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTX, 1.0f));
    EXPECT_FALSE(a.pressed("left"));
    send(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, -1.0f));
    EXPECT_FALSE(a.pressed("left"));
    send(key_event(SDL_SCANCODE_A, true));
    EXPECT_FALSE(a.pressed("left"));
}

TEST_F(ActionsTest, DeadZoneDecidesPressAndScalesStrength) {
    struct Case {
        float deadzone;
        float axis;
        bool pressed;
        float strength;
    };
    // Strength is the travel beyond the dead zone, rescaled to 0..1: axis 0.6 with zone 0.2 gives
    // (0.6 - 0.2) / (1 - 0.2) = 0.5. An axis exactly at the edge, 0.2 with zone 0.2, does not
    // press.
    const Case cases[] = {
        {0.2f, 0.1f, false, 0.0f}, {0.2f, 0.2f, false, 0.0f}, {0.2f, 0.6f, true, 0.5f},
        {0.2f, 1.0f, true, 1.0f},  {0.5f, 0.4f, false, 0.0f}, {0.5f, 0.75f, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "deadzone " << c.deadzone << " axis " << c.axis);
        a.clear();
        a.add_binding("move_right", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 1));
        a.set_deadzone("move_right", c.deadzone);
        send(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTX, c.axis));
        EXPECT_EQ(a.pressed("move_right"), c.pressed);
        EXPECT_NEAR(a.strength("move_right"), c.strength, 1e-3);
    }
}

TEST_F(ActionsTest, DefaultDeadZoneAppliesToNewActions) {
    a.add_action("fire");
    EXPECT_FLOAT_EQ(a.deadzone("fire"), Actions::DEFAULT_DEADZONE);
    a.add_binding("fire", pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1));
    // 0.45 and 0.55 bracket the default dead zone, so a default moved outside that span fails
    // here.
    send(pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.45f));
    EXPECT_FALSE(a.pressed("fire"));
    send(pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.55f));
    EXPECT_TRUE(a.pressed("fire"));
}

TEST_F(ActionsTest, ABindingIsHeldOnceAndTwoBindingsHoldTheActionTogether) {
    a.add_binding("descend", key(SDL_SCANCODE_LCTRL));
    a.add_binding("descend", key(SDL_SCANCODE_LCTRL));
    a.add_binding("descend", key(SDL_SCANCODE_C));
    // The second LCTRL binding equals the first and is dropped, leaving two.
    EXPECT_EQ(a.bindings("descend").size(), 2u);
    send(key_event(SDL_SCANCODE_LCTRL, true));
    send(key_event(SDL_SCANCODE_C, true));
    send(key_event(SDL_SCANCODE_LCTRL, false));
    EXPECT_TRUE(a.pressed("descend"));
    send(key_event(SDL_SCANCODE_C, false));
    EXPECT_FALSE(a.pressed("descend"));
}

TEST_F(ActionsTest, KeyRepeatsChangeNothing) {
    a.add_binding("jump", key(SDL_SCANCODE_SPACE));
    send(key_event(SDL_SCANCODE_SPACE, true));
    a.end_frame();
    // The third argument marks the event as a key repeat. The end_frame above has used up
    // just_pressed, so a repeat counted as a new press would show.
    send(key_event(SDL_SCANCODE_SPACE, true, true));
    EXPECT_FALSE(a.just_pressed("jump"));
    EXPECT_TRUE(a.pressed("jump"));
}

TEST_F(ActionsTest, WheelNotchPressesForOneFrame) {
    a.add_binding("next_item", wheel(-1));
    a.add_binding("prev_item", wheel(1));
    // A wheel sends no release, so end_frame has to let the action go. The sign of the notch picks
    // the binding: -1 is next_item and 1 is prev_item.
    send(wheel_event(-1));
    EXPECT_TRUE(a.just_pressed("next_item"));
    EXPECT_FALSE(a.pressed("prev_item"));
    a.end_frame();
    EXPECT_FALSE(a.pressed("next_item"));
    send(wheel_event(2));
    EXPECT_TRUE(a.just_pressed("prev_item"));
}

TEST_F(ActionsTest, RemovingAHeldBindingReleasesTheAction) {
    a.add_binding("fire", mouse_button(SDL_BUTTON_LEFT));
    send(mouse_button_event(SDL_BUTTON_LEFT, true));
    // The button is still down and its later release would find no binding, so the removal itself
    // must drop the hold or the action would stick.
    a.remove_binding("fire", mouse_button(SDL_BUTTON_LEFT));
    EXPECT_FALSE(a.pressed("fire"));
    EXPECT_FALSE(a.has_binding("fire", mouse_button(SDL_BUTTON_LEFT)));
}

TEST_F(ActionsTest, SyntheticPressSetsStrengthBesideDevices) {
    a.add_binding("move_forward", key(SDL_SCANCODE_W));
    a.press("move_forward", 0.4f);
    EXPECT_TRUE(a.just_pressed("move_forward"));
    EXPECT_FLOAT_EQ(a.strength("move_forward"), 0.4f);
    // While both hold the action, strength reads the key's full 1.0; the synthetic 0.4 returns
    // once the key goes.
    send(key_event(SDL_SCANCODE_W, true));
    EXPECT_FLOAT_EQ(a.strength("move_forward"), 1.0f);
    send(key_event(SDL_SCANCODE_W, false));
    EXPECT_TRUE(a.pressed("move_forward"));  // the synthetic press still holds it
    EXPECT_FLOAT_EQ(a.strength("move_forward"), 0.4f);
    // Strength is capped at 1, and pressing with 0 ends the synthetic hold.
    a.press("move_forward", 3.0f);
    EXPECT_FLOAT_EQ(a.strength("move_forward"), 1.0f);
    a.press("move_forward", 0.0f);
    EXPECT_FALSE(a.pressed("move_forward"));
    a.press("unknown_action");  // scripts may press actions nothing binds
    EXPECT_TRUE(a.pressed("unknown_action"));
}

TEST_F(ActionsTest, NonFiniteStrengthsAndDeadZonesFallBackWithAWarning) {
    a.add_binding("jump", key(SDL_SCANCODE_SPACE));
    a.press("jump", 0.5f);
    ::testing::internal::CaptureStdout();
    // NaN counts as no press, so it also ends the 0.5 press made above, and the infinite dead zone
    // becomes the default. Standard output is captured around both calls because the warnings go
    // there.
    a.press("jump", std::nanf(""));
    a.set_deadzone("jump", std::numeric_limits<float>::infinity());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Action jump pressed with strength nan"), std::string::npos) << out;
    EXPECT_NE(out.find("Dead zone inf"), std::string::npos) << out;
    EXPECT_FALSE(a.pressed("jump"));
    EXPECT_FLOAT_EQ(a.deadzone("jump"), Actions::DEFAULT_DEADZONE);
    send(key_event(SDL_SCANCODE_SPACE, true));
    EXPECT_FLOAT_EQ(a.strength("jump"), 1.0f);
}

}  // namespace
}  // namespace zd::input
