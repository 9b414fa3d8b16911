// A software gamepad plugged into the running program: its name, the notices and the device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/app.h"
#include "engine/input/actions.h"
#include "engine/ui/control.h"
#include "game/core/boot.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "support/sdl_events.h"
#include "support/temp_dir.h"
#include "support/virtual_pad.h"

namespace zd::game {
namespace {

using input::test::VirtualPad;

// Runs the whole program headless, so that pad and key events travel through SDL and the input
// layer instead of being handed to the game directly.
class PadNoticeTest : public ::testing::Test {
protected:
    PadNoticeTest() {
        ::setenv("ZD_SAVE", dir.file("save.json").c_str(), 1);
        // The action table is shared by the whole process, so bindings left by an earlier test are
        // removed before the services are installed, and again on the way out.
        input::Actions::get().clear();
        install_services(app.tree().root());
        game = &Game::get();
        // Text and colour go into two lists that grow together, so one index serves both.
        Fx::get().banner.connect(game, [this](const std::string& t, const std::string& s, const Color& c) {
            banners.push_back(t + "|" + s);
            colors.push_back(c);
        });
        game->start(app.tree().root()->add<ui::Control>());
        frames(1);
    }
    ~PadNoticeTest() override {
        ::unsetenv("ZD_SAVE");
        input::Actions::get().clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.iterate();
    }
    // SDL copies the event into its queue, so passing the address of the parameter is enough.
    // Nothing reacts until the next frame reads the queue.
    void push(SDL_Event ev) { SDL_PushEvent(&ev); }

    // Declared before the app, the folder outlives it.
    zd::test::TempDir dir;
    App app{AppConfig{.headless = true}};
    Game* game = nullptr;
    std::vector<std::string> banners;
    std::vector<Color> colors;
};

void expect_color(const Color& c, float r, float g, float b) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
}

TEST_F(PadNoticeTest, ConnectionNamesThePadAndSwitchesTheDevice) {
    push(input::test::key_event(SDL_SCANCODE_W, true));
    frames(1);
    ASSERT_EQ(game->last_device, "kb");
    EXPECT_EQ(game->hint("jump"), "Space");

    VirtualPad pad("DualSense Wireless Controller");
    // A negative index means SDL could not attach the pad, and the rest of the test would be
    // meaningless.
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    frames(2);
    EXPECT_EQ(banners, std::vector<std::string>{"CONTROLLER CONNECTED|DualSense Wireless Controller"});
    expect_color(colors.at(0), 0.6f, 1.0f, 0.7f);
    EXPECT_EQ(game->last_device, "pad");
    EXPECT_EQ(game->pad_family(), "ps");
    EXPECT_EQ(game->hint("jump"), "Cross");

    // Even a key's release counts as keyboard use and takes the device back while the pad stays
    // connected.
    push(input::test::key_event(SDL_SCANCODE_W, false));
    frames(1);
    EXPECT_EQ(game->last_device, "kb");
    pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
    frames(1);
    EXPECT_EQ(game->last_device, "pad");
    // The button does two things in one frame: it switches the device and triggers the bound
    // action.
    EXPECT_TRUE(input::Actions::get().pressed("jump"));

    pad.detach();
    frames(2);
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[1], "CONTROLLER DISCONNECTED|");
    expect_color(colors.at(1), 1.0f, 0.6f, 0.5f);
    // With no pad left the family falls back to "xbox".
    EXPECT_EQ(game->pad_family(), "xbox");
}

TEST_F(PadNoticeTest, FamilyComesFromTheFirstConnectedPad) {
    VirtualPad first("Nintendo Switch Pro Controller");
    // A frame between the two makes their order of connection certain.
    frames(1);
    VirtualPad second("PS5 Controller");
    frames(2);
    // The later pad does not take over the hints while the first is connected.
    EXPECT_EQ(game->pad_family(), "switch");
    EXPECT_EQ(game->hint("jump"), "B");
    first.detach();
    frames(2);
    // Once the first is gone, the remaining pad decides.
    EXPECT_EQ(game->pad_family(), "ps");
}

}  // namespace
}  // namespace zd::game
