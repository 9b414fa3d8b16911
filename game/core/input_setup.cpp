#include "game/core/input_setup.h"

#include <SDL2/SDL.h>

#include "engine/input/actions.h"

namespace zd::game {
namespace {

using input::key;
using input::mouse_button;
using input::pad_axis;
using input::pad_button;
using input::wheel;

// Keys by their position on the keyboard, pad buttons by position (Xbox-style names).
// Stick up and left are the axis's negative side.
constexpr DefaultBinding BINDINGS[] = {
    {"move_forward", key(SDL_SCANCODE_W)},
    {"move_forward", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -1)},
    {"move_back", key(SDL_SCANCODE_S)},
    {"move_back", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 1)},
    {"move_left", key(SDL_SCANCODE_A)},
    {"move_left", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1)},
    {"move_right", key(SDL_SCANCODE_D)},
    {"move_right", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 1)},
    {"look_up", pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, -1)},
    {"look_down", pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, 1)},
    {"look_left", pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, -1)},
    {"look_right", pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 1)},
    {"jump", key(SDL_SCANCODE_SPACE)},
    {"jump", pad_button(SDL_CONTROLLER_BUTTON_A)},
    {"sprint", key(SDL_SCANCODE_LSHIFT)},
    {"sprint", key(SDL_SCANCODE_RSHIFT)},
    {"sprint", pad_button(SDL_CONTROLLER_BUTTON_LEFTSTICK)},
    {"descend", key(SDL_SCANCODE_LCTRL)},
    {"descend", key(SDL_SCANCODE_RCTRL)},
    {"descend", key(SDL_SCANCODE_C)},
    {"descend", pad_button(SDL_CONTROLLER_BUTTON_B)},
    {"fire", mouse_button(SDL_BUTTON_LEFT)},
    {"fire", pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1)},
    {"aim", mouse_button(SDL_BUTTON_RIGHT)},
    {"aim", pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)},
    {"reload", key(SDL_SCANCODE_R)},
    {"reload", pad_button(SDL_CONTROLLER_BUTTON_X)},
    {"interact", key(SDL_SCANCODE_E)},
    {"interact", pad_button(SDL_CONTROLLER_BUTTON_Y)},
    {"ability1", key(SDL_SCANCODE_Q)},
    {"ability1", pad_button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
    {"ability2", key(SDL_SCANCODE_F)},
    {"ability2", pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
    {"build_toggle", key(SDL_SCANCODE_B)},
    {"build_toggle", pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP)},
    {"emote", key(SDL_SCANCODE_G)},
    {"emote", pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
    {"map", key(SDL_SCANCODE_M)},
    {"pause", key(SDL_SCANCODE_ESCAPE)},
    {"pause", pad_button(SDL_CONTROLLER_BUTTON_START)},
    {"scoreboard", key(SDL_SCANCODE_TAB)},
    {"next_item", wheel(-1)},
    {"next_item", pad_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
    {"prev_item", wheel(1)},
    {"prev_item", pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
    {"slot_1", key(SDL_SCANCODE_1)},
    {"slot_2", key(SDL_SCANCODE_2)},
    {"slot_3", key(SDL_SCANCODE_3)},
    {"slot_4", key(SDL_SCANCODE_4)},
    {"slot_5", key(SDL_SCANCODE_5)},
    {"slot_6", key(SDL_SCANCODE_6)},
    {"slot_7", key(SDL_SCANCODE_7)},
};

bool is_mouse(const input::Binding& b) {
    return b.kind == input::InputKind::MouseButton || b.kind == input::InputKind::Wheel;
}

}  // namespace

std::span<const DefaultBinding> default_bindings() {
    return BINDINGS;
}

void register_default_bindings(input::Actions& actions) {
    for (const DefaultBinding& row : BINDINGS) {
        const std::string name(row.action);
        actions.add_action(name);
        actions.add_binding(name, row.binding);
    }
    for (std::string_view action : STICK_ACTIONS) actions.set_deadzone(std::string(action), STICK_DEADZONE);
}

void set_mouse_bindings(input::Actions& actions, bool present) {
    for (std::string_view action : TOUCH_FREED_ACTIONS) {
        const std::string name(action);
        if (present) {
            for (const DefaultBinding& row : BINDINGS)
                if (row.action == action && is_mouse(row.binding)) actions.add_binding(name, row.binding);
        } else {
            for (const input::Binding& b : actions.bindings(name))
                if (is_mouse(b)) actions.remove_binding(name, b);
        }
    }
}

}  // namespace zd::game
