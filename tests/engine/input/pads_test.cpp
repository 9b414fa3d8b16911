/*
 * Runs gamepads through a headless App, from a virtual device up to named actions. The fixture
 * adds an Input node under the root, whose pads announce connections by signal, and collects the
 * announcements in notices. The tests run frames after attaching, moving or detaching a pad,
 * because App::iterate is what carries the change through. Actions is shared by the process, so it
 * is cleared before and after each test.
 */
#include "engine/input/pads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "support/virtual_pad.h"

namespace zd::input {
namespace {

using test::VirtualPad;

struct Notice {
    int id;
    bool connected;
    std::string name;
};

class PadsTest : public ::testing::Test {
protected:
    PadsTest() : app(AppConfig{.headless = true}) {
        Actions::get().clear();
        input = app.tree().root()->add<Input>();
        input->pads().connection.connect(input, [this](int id, bool on, const std::string& name) {
            notices.push_back({id, on, name});
        });
    }
    ~PadsTest() override { Actions::get().clear(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.iterate();
    }

    App app;
    Input* input = nullptr;
    std::vector<Notice> notices;
};

TEST_F(PadsTest, AVirtualPadIsNamedAnnouncedAndDrivesActions) {
    VirtualPad pad("DualSense Wireless Controller");
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    frames(2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].connected);
    EXPECT_EQ(notices[0].name, "DualSense Wireless Controller");
    EXPECT_EQ(input->pads().names(), std::vector<std::string>{"DualSense Wireless Controller"});
    EXPECT_EQ(input->pads().first_name(), "DualSense Wireless Controller");

    Actions::get().add_binding("jump", pad_button(SDL_CONTROLLER_BUTTON_A));
    Actions::get().add_binding("move_left", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1));
    Actions::get().set_deadzone("move_left", 0.2f);
    pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f);
    app.iterate();
    EXPECT_TRUE(Actions::get().pressed("jump"));
    // An axis at 0.6 with a dead zone of 0.2 gives (0.6 - 0.2) / 0.8 = 0.5; the tolerance covers
    // the axis being stored as an integer.
    EXPECT_NEAR(Actions::get().strength("move_left"), 0.5f, 0.01f);

    EXPECT_TRUE(input->pads().rumble(0.25f, 1.0f, 0.15));
    // The second argument drives the low motor and the first the high one: 1.0 * 65535 = 65535,
    // and 0.25 * 65535 = 16383.75 is cut to 16383.
    EXPECT_EQ(pad.low, 65535);  // the strong motor
    EXPECT_EQ(pad.high, 16383);
    EXPECT_FALSE(input->pads().rumble(std::nanf(""), 1.0f, 0.1));
    EXPECT_FALSE(input->pads().rumble(0.5f, 0.5f, std::nan("")));

    pad.detach();
    frames(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_FALSE(notices[1].connected);
    // The removal carries the same id as the connection, so a listener can pair the two.
    EXPECT_EQ(notices[1].id, notices[0].id);
    EXPECT_EQ(input->pads().count(), 0u);
    EXPECT_FALSE(input->pads().rumble(0.5f, 0.5f, 0.1));
}

TEST_F(PadsTest, PadsAreListedInConnectionOrder) {
    VirtualPad first("Xbox Wireless Controller");
    // A frame between the two lets the first pad register before the second exists, which fixes
    // the order.
    frames(1);
    VirtualPad second("Nintendo Switch Pro Controller");
    frames(2);
    EXPECT_EQ(input->pads().names(),
              (std::vector<std::string>{"Xbox Wireless Controller", "Nintendo Switch Pro Controller"}));
    first.detach();
    frames(2);
    EXPECT_EQ(input->pads().first_name(), "Nintendo Switch Pro Controller");
}

TEST_F(PadsTest, JustPressedLastsTheFrameOfTheEvent) {
    Actions::get().add_binding("jump", key(SDL_SCANCODE_SPACE));
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&ev);
    // just_pressed is gone once iterate returns, so the check has to sit in a node processed
    // within the frame. The or keeps seen true if later frames no longer see the press.
    struct Reader : Node {
        bool seen = false;
        void process(double) override { seen = seen || Actions::get().just_pressed("jump"); }
    };
    auto* reader = app.tree().root()->add<Reader>();
    app.iterate();
    EXPECT_TRUE(reader->seen);
    EXPECT_FALSE(Actions::get().just_pressed("jump"));
    EXPECT_TRUE(Actions::get().pressed("jump"));
}

}  // namespace
}  // namespace zd::input
