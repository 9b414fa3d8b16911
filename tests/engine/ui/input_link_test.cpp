/*
 * Checks how SDL events are shared between the interface and the game's actions. The fixture binds
 * W and the left mouse button to actions, and send() hands one event to the interface and then to
 * the input node, so a test can see whether the interface kept a press from the game. Presses may
 * be held back while releases still get through, since an action whose release was lost would stay
 * pressed. Actions is one shared instance, so the fixture clears it before and after each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text_entry.h"
#include "ui_fixture.h"

namespace zd::ui::test {
namespace {

class InputLinkTest : public UiTest {
protected:
    InputLinkTest() {
        input = tree.root()->add<input::Input>();
        auto& a = input::Actions::get();
        a.clear();
        a.add_binding("move_forward", input::key(SDL_SCANCODE_W));
        a.add_binding("fire", input::mouse_button(SDL_BUTTON_LEFT));
        tree.step();  // the interface finds the input node
    }
    ~InputLinkTest() override { input::Actions::get().clear(); }
    // The window's event reaches the interface first, then the input node, as in the program.
    void send(const SDL_Event& ev) {
        gui->feed(ev);
        input->feed(ev);
    }
    static SDL_Event key(bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.scancode = SDL_SCANCODE_W;
        ev.key.keysym.sym = SDLK_w;
        return ev;
    }
    static SDL_Event mouse(bool down, int x, int y) {
        SDL_Event ev{};
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        return ev;
    }
    input::Input* input = nullptr;
};

TEST_F(InputLinkTest, TypingIntoAnEntryMovesNothing) {
    auto* entry = root->add<TextEntry>();
    entry->set_rect({0, 0}, {200, 30});
    layout();
    auto& a = input::Actions::get();
    entry->grab_focus();
    send(key(true));
    EXPECT_FALSE(a.pressed("move_forward"));
    send(key(false));
    // With the entry out of focus the same key reaches the action, so it was the focus, not a
    // missing binding, that held it back above.
    entry->release_focus();
    send(key(true));
    EXPECT_TRUE(a.pressed("move_forward"));
    // A key held before the entry took focus is still let go.
    entry->grab_focus();
    send(key(false));
    EXPECT_FALSE(a.pressed("move_forward"));
}

TEST_F(InputLinkTest, AClickOnAButtonDoesNotFire) {
    auto* b = root->add<Button>("Resume");
    b->set_rect({100, 100}, {200, 50});
    int presses = 0;
    b->pressed.connect(b, [&] { ++presses; });
    layout();
    auto& a = input::Actions::get();
    send(mouse(true, 150, 120));
    EXPECT_FALSE(a.pressed("fire"));
    send(mouse(false, 150, 120));
    EXPECT_EQ(presses, 1);
    send(mouse(true, 600, 500));  // nothing of the interface there: the game's
    EXPECT_TRUE(a.pressed("fire"));
    send(mouse(false, 150, 120));  // released over the button, still let go
    EXPECT_FALSE(a.pressed("fire"));
}

TEST_F(InputLinkTest, FocusRemembersHowItMoved) {
    auto* one = root->add<Button>("one");
    one->set_rect({0, 0}, {100, 40});
    auto* two = root->add<Button>("two");
    // Straight below the first button, so Down has one obvious place to go.
    two->set_rect({0, 100}, {100, 40});
    layout();
    click(one);
    EXPECT_FALSE(gui->focus_by_navigation());
    gui->navigate(Dir::Down);
    EXPECT_EQ(gui->focused(), two);
    EXPECT_TRUE(gui->focus_by_navigation());
    // Focus given by code counts like focus by a click: the flag that navigate() set is cleared
    // again.
    one->grab_focus();
    EXPECT_FALSE(gui->focus_by_navigation());
}

}  // namespace
}  // namespace zd::ui::test
