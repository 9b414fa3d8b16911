/*
 * Feeds made-up SDL events into a booted game and checks what follows from them: which actions are
 * pressed, which device counts as the last one used, and whether touch mode is on. Tests that need
 * the game call boot() first, some with a touch_mode setting; feed() then delivers an event, and
 * tree.advance() moves the time by which the touch guard is measured. Touch mode and the mouse
 * bindings of four actions change together, and touch_signals collects the values signalled. The
 * tables of pad names and hint labels call plain functions and need no boot.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/actions.h"
#include "engine/ui/button.h"
#include "game/core/hints.h"
#include "game/core/input_setup.h"
#include "services_fixture.h"
#include "support/sdl_events.h"
#include "support/virtual_pad.h"

namespace zd::game {
namespace {

using namespace zd::input::test;
using input::Actions;
using DevicesTest = test::ServicesTest;

// These actions lose their mouse button or wheel binding while touch mode is on and get it back
// when it ends. Their other bindings stay.
const char* const FREED[] = {"fire", "aim", "next_item", "prev_item"};

TEST_F(DevicesTest, EveryDefaultBindingIsRegisteredOnceWithStickDeadZones) {
    boot();
    Actions& a = Actions::get();
    for (const DefaultBinding& row : default_bindings())
        EXPECT_TRUE(a.has_binding(std::string(row.action), row.binding)) << row.action;
    // Registering the defaults a second time must leave the number of bindings as it was, not
    // append copies.
    const auto before = a.bindings("descend").size();
    register_default_bindings(a);
    EXPECT_EQ(a.bindings("descend").size(), before);
    for (std::string_view stick : STICK_ACTIONS)
        EXPECT_FLOAT_EQ(a.deadzone(std::string(stick)), 0.2f) << stick;
    EXPECT_FLOAT_EQ(a.deadzone("fire"), Actions::DEFAULT_DEADZONE);
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(a.has_action("slot_" + std::to_string(i)));
    EXPECT_TRUE(a.has_action("scoreboard"));
    EXPECT_TRUE(a.has_action("map"));
}

TEST_F(DevicesTest, DefaultBindingsDriveTheirActions) {
    boot();
    Actions& a = Actions::get();
    struct Case {
        const char* action;
        SDL_Event down;
    };
    // SDL reports a stick pushed up as a negative Y value, hence -0.3 for move_forward.
    const Case cases[] = {
        {"move_forward", key_event(SDL_SCANCODE_W, true)},
        {"move_forward", pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, -0.3f)},  // past the 0.2 dead zone
        {"look_right", pad_axis_event(SDL_CONTROLLER_AXIS_RIGHTX, 0.9f)},
        {"sprint", key_event(SDL_SCANCODE_RSHIFT, true)},
        {"descend", key_event(SDL_SCANCODE_C, true)},
        {"fire", mouse_button_event(SDL_BUTTON_LEFT, true)},
        {"fire", pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f)},
        {"aim", pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f)},
        {"interact", pad_button_event(SDL_CONTROLLER_BUTTON_Y, true)},
        {"pause", key_event(SDL_SCANCODE_ESCAPE, true)},
        {"next_item", wheel_event(-1)},
        {"prev_item", pad_button_event(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)},
        {"slot_7", key_event(SDL_SCANCODE_7, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        feed(c.down);
        EXPECT_TRUE(a.pressed(c.action));
        // Each row starts again from the plain defaults. Without the clear, the second fire row
        // could pass on the press left by the first.
        a.clear();
        register_default_bindings(a);
    }
    // 0.3 would be past the sticks' 0.2 dead zone, so an unpressed fire shows that the trigger is
    // measured against a larger one.
    feed(pad_axis_event(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.3f));
    EXPECT_FALSE(a.pressed("fire")) << "the trigger keeps the default dead zone";
}

TEST_F(DevicesTest, ATapOnADesktopTurnsTouchOnAndAKeyTurnsItOffAfterTheGuardTime) {
    boot();
    ASSERT_FALSE(game->use_touch);
    feed(finger_event(SDL_FINGERDOWN));
    EXPECT_TRUE(game->use_touch);
    EXPECT_EQ(game->last_device, "touch");
    for (const char* action : FREED) EXPECT_FALSE(has_mouse_binding(action)) << action;
    feed(mouse_button_event(SDL_BUTTON_LEFT, true, true));  // the click made up from the tap
    // fire has no mouse binding in touch mode, so the left click that follows the tap presses
    // nothing.
    EXPECT_FALSE(Actions::get().pressed("fire"));

    tree.advance(0.5);
    // This key comes 0.5 s after the tap and changes last_device alone. The next comes 1.0 s after
    // the tap and ends touch mode, so the refused key did not start the guard time again.
    feed(key_event(SDL_SCANCODE_W, true));
    EXPECT_TRUE(game->use_touch) << "inside the guard time";
    EXPECT_EQ(game->last_device, "kb");

    tree.advance(0.5);
    feed(key_event(SDL_SCANCODE_W, true));
    EXPECT_FALSE(game->use_touch);
    for (const char* action : FREED) EXPECT_TRUE(has_mouse_binding(action)) << action;
    // One entry per switch: true from the tap, false from the second key. The key inside the guard
    // time adds none.
    EXPECT_EQ(touch_signals, (std::vector<bool>{true, false}));
}

TEST_F(DevicesTest, DevicesSwitchAndGuardTimesRunWhileThePauseHolds) {
    boot();
    // If device handling or the guard clock stopped in a pause, a key could not bring a paused
    // player back out of touch mode.
    tree.set_paused(true);
    feed(finger_event(SDL_FINGERDOWN));
    EXPECT_TRUE(game->use_touch);
    tree.advance(1.0);
    feed(key_event(SDL_SCANCODE_W, true));
    EXPECT_FALSE(game->use_touch) << "the guard time runs out in a pause too";
    feed(pad_button_event(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(game->last_device, "pad");
}

TEST_F(DevicesTest, SetTouchAlwaysSignalsAndNeverDoublesAMouseBinding) {
    boot();
    game->set_touch(false);
    game->set_touch(false);
    EXPECT_EQ(touch_signals, (std::vector<bool>{false, false}));
    for (const char* action : FREED) {
        // The game starts with its mouse bindings in place and set_touch(false) has run twice, so
        // a restore that simply appended would count three here.
        int mice = 0;
        for (const input::Binding& b : Actions::get().bindings(action))
            if (b.kind == input::InputKind::MouseButton || b.kind == input::InputKind::Wheel) ++mice;
        EXPECT_EQ(mice, 1) << action;
    }
    game->set_touch(true);
    game->set_touch(true);
    // Two false and two true calls give four signals: a call that repeats the current state still
    // signals.
    EXPECT_EQ(touch_signals.size(), 4u);
    EXPECT_EQ(game->last_device, "touch");
    EXPECT_TRUE(Actions::get().has_binding("fire", input::pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1)))
        << "only the mouse bindings go";
}

TEST_F(DevicesTest, KeyReleaseAfterTheGuardKeepsTouchMode) {
    boot();
    feed(finger_event(SDL_FINGERDOWN));
    tree.advance(1.0);
    // The false makes this a key release. It moves last_device to "kb" but does not end touch
    // mode, although the guard time has run out.
    feed(key_event(SDL_SCANCODE_W, false));
    EXPECT_TRUE(game->use_touch);
    EXPECT_EQ(game->last_device, "kb");
}

TEST_F(DevicesTest, SettingOffIgnoresTouches) {
    boot({{"touch_mode", "off"}});
    feed(finger_event(SDL_FINGERDOWN));
    feed(finger_event(SDL_FINGERMOTION));
    EXPECT_FALSE(game->use_touch);
    // The last device is tracked apart from touch mode: the finger is noted even though the
    // setting keeps use_touch off.
    EXPECT_EQ(game->last_device, "touch");
}

TEST_F(DevicesTest, SettingOnIgnoresKeysMiceAndPads) {
    boot({{"touch_mode", "on"}});
    ASSERT_TRUE(game->use_touch);
    // After one second the guard time is over, so it is the setting that keeps touch mode on
    // below.
    tree.advance(1.0);
    feed(key_event(SDL_SCANCODE_W, true));
    feed(mouse_motion_event(30, 0));
    EXPECT_TRUE(game->use_touch);
    EXPECT_EQ(game->last_device, "kb");
    feed(pad_button_event(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(game->use_touch);
    EXPECT_EQ(game->last_device, "pad");
}

TEST_F(DevicesTest, MouseCountsOnlyWhenItReallyMoved) {
    boot();
    // "kb" is the value after boot, so another one is set here to make the later change visible.
    game->last_device = "pad";
    feed(mouse_motion_event(1, 0));
    EXPECT_EQ(game->last_device, "pad") << "1 px is a jitter";
    // This motion is long enough to count and is refused only for its third argument, which marks
    // it as made up from a touch.
    feed(mouse_motion_event(5, 5, true));
    EXPECT_EQ(game->last_device, "pad") << "motion made up from a touch";
    feed(mouse_motion_event(2, 0));
    EXPECT_EQ(game->last_device, "kb");
}

TEST_F(DevicesTest, MouseFromATouchIsNoMouseUse) {
    boot();
    feed(finger_event(SDL_FINGERDOWN));
    tree.advance(1.0);
    // With the guard time over, only the mark on the event keeps this click from ending touch
    // mode. The same click without the mark ends it.
    feed(mouse_button_event(SDL_BUTTON_LEFT, true, true));
    EXPECT_TRUE(game->use_touch);
    EXPECT_EQ(game->last_device, "touch");
    feed(mouse_button_event(SDL_BUTTON_LEFT, true));
    EXPECT_FALSE(game->use_touch);
    EXPECT_EQ(game->last_device, "kb");
}

TEST_F(DevicesTest, MouseButtonInsideTheGuardStillCountsWhileTouchModeIsOff) {
    boot({{"touch_mode", "off"}});
    feed(finger_event(SDL_FINGERDOWN));
    // A marked click is ignored in the test above, but with touch_mode "off" it counts as mouse
    // use and replaces "touch" as the last device.
    feed(mouse_button_event(SDL_BUTTON_LEFT, true, true));
    EXPECT_EQ(game->last_device, "kb");
}

TEST_F(DevicesTest, PadStickCountsPastFourTenths) {
    boot();
    // 0.3 is past the sticks' dead zone and can drive an action, yet it is too little to count as
    // using the pad.
    feed(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTX, 0.3f));
    EXPECT_EQ(game->last_device, "kb");
    feed(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTX, -0.5f));
    EXPECT_EQ(game->last_device, "pad");
}

TEST_F(DevicesTest, PadUseFocusesTheMenusFirstButtonWhenNothingHasFocus) {
    boot();
    ASSERT_EQ(gui->focused(), nullptr);
    feed(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, 0.3f));
    EXPECT_EQ(gui->focused(), nullptr) << "a nudge is no pad use";
    feed(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTY, 0.5f));
    auto* focused = dynamic_cast<ui::Button*>(gui->focused());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, ui::first_focusable_button(game->current));
    EXPECT_EQ(focused->text, "PLAY");

    // A second button takes the focus by hand, so a pad press that always went to the first button
    // would be noticed.
    auto* other = game->current->add<ui::Button>("OTHER");
    other->grab_focus();
    feed(pad_button_event(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(gui->focused(), other) << "focus that is there stays";
}

TEST_F(DevicesTest, PadUseFocusesNothingInAMatch) {
    boot();
    game->go_to("match", Record::object(), true);
    // The button gives the pad press something it could focus; on a screen without one the check
    // would prove nothing.
    game->current->add<ui::Button>("IN MATCH");
    feed(pad_button_event(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(gui->focused(), nullptr);
}

TEST_F(DevicesTest, PadTurnsAutomaticTouchModeOffAndStaysThePad) {
    boot();
    feed(finger_event(SDL_FINGERDOWN));
    feed(pad_button_event(SDL_CONTROLLER_BUTTON_B, true));  // no guard time for pads
    EXPECT_FALSE(game->use_touch);
    EXPECT_EQ(game->last_device, "pad");
}

TEST_F(DevicesTest, SyntheticPressesAreNoDevice) {
    boot();
    game->last_device = "touch";
    // press() sets the action directly, without an SDL event, so the last device must stay "touch"
    // even after a step.
    Actions::get().press("jump", 0.7f);
    EXPECT_TRUE(Actions::get().pressed("jump"));
    tree.step();
    EXPECT_EQ(game->last_device, "touch");
}

TEST_F(DevicesTest, F11IsConsumedAndBindsNothingHeadless) {
    boot();
    // The probe would react to F11 if the event got as far as the actions. That it stays unpressed
    // shows the key is taken before them.
    Actions::get().add_binding("probe", input::key(SDL_SCANCODE_F11));
    feed(key_event(SDL_SCANCODE_F11, true));
    EXPECT_FALSE(Actions::get().pressed("probe"));
    EXPECT_FALSE(game->is_fullscreen()) << "no window to make fullscreen";
}

TEST_F(DevicesTest, PadFamilyFromTheName) {
    struct Case {
        const char* name;
        const char* family;
    };
    // Names that match no family, the empty one included, fall back to "xbox".
    const Case cases[] = {
        {"DualSense Wireless Controller", "ps"},
        {"PS4 Controller", "ps"},
        {"Sony Interactive Entertainment", "ps"},
        {"DUALSHOCK 3", "ps"},
        {"Nintendo Switch Pro Controller", "switch"},
        {"Joy-Con (L/R)", "switch"},
        {"PowerA Pro Controller", "switch"},
        {"Xbox Series X Controller", "xbox"},
        {"Generic USB Gamepad", "xbox"},
        {"", "xbox"},
    };
    for (const Case& c : cases) EXPECT_EQ(pad_family_of(c.name), c.family) << c.name;
}

TEST_F(DevicesTest, HintsPerDeviceAndFamily) {
    struct Case {
        const char* action;
        const char* device;
        const char* family;
        const char* label;
    };
    // Pad labels follow the button's position: jump is the bottom button, which reads A, Cross or
    // B by family, and descend reads A on a switch pad. An action without a label for the device
    // gives back its own name.
    const Case cases[] = {
        {"jump", "kb", "", "Space"},       {"jump", "pad", "xbox", "A"},
        {"jump", "pad", "ps", "Cross"},    {"jump", "pad", "switch", "B"},
        {"jump", "touch", "", "JUMP"},     {"sprint", "touch", "", "push stick fully"},
        {"map", "pad", "switch", "-"},     {"pause", "pad", "ps", "Options"},
        {"fire", "kb", "", "LMB"},         {"descend", "pad", "switch", "A"},
        {"slot_1", "kb", "", "slot_1"},    {"slot_1", "pad", "ps", "slot_1"},
        {"slot_1", "touch", "", "slot_1"}, {"scoreboard", "touch", "", "scoreboard"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hint_text(c.action, c.device, c.family), c.label)
            << c.action << " " << c.device << " " << c.family;
}

TEST_F(DevicesTest, HintFollowsTheLastDevice) {
    boot();
    EXPECT_EQ(game->pad_family(), "xbox") << "no pad connected";
    feed(key_event(SDL_SCANCODE_SPACE, true));
    EXPECT_EQ(game->hint("jump"), "Space");
    feed(pad_button_event(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(game->hint("jump"), "A");
    feed(finger_event(SDL_FINGERDOWN));
    EXPECT_EQ(game->hint("jump"), "JUMP");
    EXPECT_EQ(game->hint("no_such_action"), "no_such_action");
}

// What decides touch mode at start-up, with the expected result. zd_touch outranks the setting:
// "off" with the variable set still starts in touch mode.
struct StartCase {
    const char* setting;
    os::PlatformInfo platform;
    bool zd_touch;
    bool expected;
};

class TouchStartTest : public test::ServicesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TouchStartTest, TouchModeAtStartUp) {
    const StartCase& c = GetParam();
    // The faked platform and the variable must be in place before boot, which settles the starting
    // mode from them.
    os::fake_platform(c.platform);
    if (c.zd_touch) ::setenv("ZD_TOUCH", "1", 1);
    boot({{"touch_mode", c.setting}}, false);
    EXPECT_EQ(game->use_touch, c.expected);
    EXPECT_EQ(has_mouse_binding("fire"), !c.expected);
    if (c.expected) {
        EXPECT_EQ(game->last_device, "touch");
    }
}

// With "auto", a browser alone does not start in touch mode; it must also run on a mobile. "on"
// and "off" win over the platform, so Android with "off" starts without touch.
INSTANTIATE_TEST_SUITE_P(
    Settings, TouchStartTest,
    ::testing::Values(StartCase{"auto", {}, false, false}, StartCase{"auto", {.android = true}, false, true},
                      StartCase{"auto", {.ios = true}, false, true},
                      StartCase{"auto", {.browser = true}, false, false},
                      StartCase{"auto", {.browser = true, .browser_on_mobile = true}, false, true},
                      StartCase{"on", {}, false, true}, StartCase{"off", {.android = true}, false, false},
                      StartCase{"off", {}, true, true}, StartCase{"auto", {}, true, true}));

TEST_F(DevicesTest, NoticesBeforeTheFirstScreenChangeNothing) {
    boot(Record::object(), false);
    VirtualPad early("Xbox Wireless Controller");
    SDL_PumpEvents();
    // The virtual pad announces itself through SDL's own queue, so the queue is pumped and drained
    // into the game by hand.
    for (SDL_Event ev; SDL_PollEvent(&ev);) feed(ev);
    EXPECT_TRUE(banners.empty());
    EXPECT_EQ(game->last_device, "kb");
}

}  // namespace
}  // namespace zd::game
