#pragma once
// The default bindings of every named input action.
#include <span>
#include <string_view>

#include "engine/input/binding.h"

namespace zd::input {
class Actions;
}

namespace zd::game {

struct DefaultBinding {
    std::string_view action;
    input::Binding binding;
};

// Every row, in registration order.
std::span<const DefaultBinding> default_bindings();

// The eight stick actions, and the dead zone they get at start-up.
inline constexpr std::string_view STICK_ACTIONS[] = {"move_forward", "move_back", "move_left", "move_right",
                                                     "look_up",      "look_down", "look_left", "look_right"};
inline constexpr float STICK_DEADZONE = 0.2f;

// The actions whose mouse bindings touch mode takes away, so that a tap the platform also
// reports as a click neither fires nor aims.
inline constexpr std::string_view TOUCH_FREED_ACTIONS[] = {"fire", "aim", "next_item", "prev_item"};

// Creates each action that is missing and adds its default bindings (never twice); then sets
// the stick actions' dead zone.
void register_default_bindings(input::Actions& actions);
// Touch mode on: removes every mouse binding of the touch-freed actions; off: puts the
// default ones back.
void set_mouse_bindings(input::Actions& actions, bool present);

}  // namespace zd::game
