// F11 in a real window: fullscreen on and off, and the choice kept in the profile.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/app.h"
#include "engine/app/window.h"
#include "engine/input/actions.h"
#include "engine/os/files.h"
#include "engine/ui/control.h"
#include "game/core/boot.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "support/sdl_events.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

// The flag is followed through four places that must agree: Game, the window, the setting in Save,
// and at last the JSON file on disk.
TEST(FullscreenTest, F11TogglesTheWindowAndTheSetting) {
    zd::test::TempDir dir;
    ::setenv("ZD_SAVE", dir.file("save.json").c_str(), 1);
    // Actions is shared by the whole process, so it is emptied before and after; otherwise
    // bindings would leak between tests.
    input::Actions::get().clear();
    App app{AppConfig{.width = 320, .height = 200}};
    ASSERT_NE(app.window(), nullptr) << "needs a display";
    install_services(app.tree().root());
    Game& game = Game::get();
    game.start(app.tree().root()->add<ui::Control>());
    app.iterate();
    ASSERT_FALSE(game.is_fullscreen());

    // Down and up are both queued before the first frame runs, so a press and release within one
    // frame must still toggle once.
    auto press_f11 = [&app] {
        SDL_Event down = input::test::key_event(SDL_SCANCODE_F11, true);
        SDL_PushEvent(&down);
        SDL_Event up = input::test::key_event(SDL_SCANCODE_F11, false);
        SDL_PushEvent(&up);
        app.iterate();
        app.iterate();
    };
    press_f11();
    EXPECT_TRUE(game.is_fullscreen());
    EXPECT_TRUE(app.window()->fullscreen());
    EXPECT_EQ(Save::get().setting("fullscreen"), true);

    // The third argument marks the event as a key repeat. The window is fullscreen here, so a
    // toggle by mistake would show as false.
    SDL_Event repeat = input::test::key_event(SDL_SCANCODE_F11, true, true);
    SDL_PushEvent(&repeat);
    app.iterate();
    EXPECT_TRUE(game.is_fullscreen()) << "a held key's repeats toggle nothing";

    press_f11();
    EXPECT_FALSE(game.is_fullscreen());
    EXPECT_EQ(Save::get().setting("fullscreen"), false);

    // Two presses have left the setting false. This call turns it true, so the file check below
    // can't pass on the value the test began with.
    game.toggle_fullscreen();
    ASSERT_TRUE(Save::get().save_game());
    const auto file = os::read_file(dir.file("save.json"));
    ASSERT_TRUE(file);
    EXPECT_EQ(Record::parse(*file)["settings"]["fullscreen"], true);
    ::unsetenv("ZD_SAVE");
    input::Actions::get().clear();
}

}  // namespace
}  // namespace zd::game
