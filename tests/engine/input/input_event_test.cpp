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

    auto t = read_event(finger_event(SDL_FINGERMOTION));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->source, EventSource::Touch);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(read_event(quit));
    EXPECT_FALSE(read_event(wheel_event(0)));
}

}  // namespace
}  // namespace zd::input
