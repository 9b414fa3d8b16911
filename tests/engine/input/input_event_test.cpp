/*
 * Checks read_event, which turns an SDL_Event into one flat input event, or into an empty result
 * when there is nothing to report. Events are built by helpers or by hand, and the test reads the
 * fields that matter for each source. ASSERT_TRUE comes before each dereference, since the result
 * may be empty.
 */
#include "engine/input/input_event.h"

#include <gtest/gtest.h>

#include "support/sdl_events.h"

namespace zd::input {
namespace {

using namespace zd::input::test;

TEST(InputEventTest, ReadsEachShapeFromSdl) {
    auto k = read_event(key_event(SDL_SCANCODE_F11, true, true));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->source, EventSource::Key);
    EXPECT_EQ(k->keycode, SDLK_F11);
    EXPECT_TRUE(k->pressed);
    EXPECT_TRUE(k->repeat);

    auto m = read_event(mouse_motion_event(3, 4, true));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->source, EventSource::MouseMotion);
    // motion is the length of the move: sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_FLOAT_EQ(m->motion, 5.0f);
    EXPECT_TRUE(m->from_touch);

    auto b = read_event(mouse_button_event(SDL_BUTTON_RIGHT, false));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->code, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(b->pressed);
    EXPECT_FALSE(b->from_touch);

    auto ax = read_event(pad_axis_event(SDL_CONTROLLER_AXIS_LEFTX, -1.0f, 7));
    ASSERT_TRUE(ax);
    EXPECT_EQ(ax->source, EventSource::PadAxis);
    EXPECT_FLOAT_EQ(ax->value, -1.0f);
    EXPECT_EQ(ax->device, 7);

    // SDL gives finger positions and deltas as fractions, not pixels, and they pass through
    // unscaled. The finger's id becomes code.
    SDL_Event drag = finger_event(SDL_FINGERMOTION, 0.25f, 0.75f);
    drag.tfinger.dx = 0.1f;
    drag.tfinger.dy = -0.05f;
    drag.tfinger.fingerId = 2;
    auto t = read_event(drag);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->source, EventSource::Touch);
    EXPECT_EQ(t->code, 2);
    // A moving finger is a finger that is down, so it reads as pressed; drag is what tells it from
    // a first touch.
    EXPECT_TRUE(t->pressed);
    EXPECT_TRUE(t->drag);
    EXPECT_FLOAT_EQ(t->x, 0.25f);
    EXPECT_FLOAT_EQ(t->y, 0.75f);
    EXPECT_FLOAT_EQ(t->dx, 0.1f);
    EXPECT_FLOAT_EQ(t->dy, -0.05f);
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        auto p = read_event(finger_event(type));
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->drag);
        EXPECT_EQ(p->pressed, type == SDL_FINGERDOWN);
    }
    // SDL can mirror mouse input as touch under this id; taking it as well would report one click
    // twice.
    SDL_Event from_mouse = finger_event(SDL_FINGERDOWN);
    from_mouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(read_event(from_mouse)) << "a touch made up from the mouse is the mouse's";

    SDL_Event look = mouse_motion_event(-6, 8);
    look.motion.x = 100;
    look.motion.y = 40;
    auto l = read_event(look);
    ASSERT_TRUE(l);
    EXPECT_FLOAT_EQ(l->dx, -6.0f);
    EXPECT_FLOAT_EQ(l->dy, 8.0f);
    EXPECT_FLOAT_EQ(l->x, 100.0f);
    EXPECT_FLOAT_EQ(l->y, 40.0f);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(read_event(quit));
    // A wheel event without movement is dropped, as it has no direction to match.
    EXPECT_FALSE(read_event(wheel_event(0)));
}

}  // namespace
}  // namespace zd::input
