#pragma once
// The default bindings of every named input action.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/record.h"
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

// The actions whose keyboard key the player may choose; the profile's setting `keys` holds the
// chosen ones as SDL scancode names ("Space", "E"), by action.
inline constexpr std::string_view REBINDABLE_ACTIONS[] = {
    "move_forward", "move_back", "move_left", "move_right", "jump",  "sprint",    "descend", "reload",
    "interact",     "ability1",  "ability2",  "build_toggle", "emote", "map", "scoreboard"};
bool is_rebindable(std::string_view action);

// The names of the action's keys joined by " / ", "-" when it has none.
std::string key_names(const input::Actions& actions, const std::string& action);
// Makes `scancode` the action's only key. Another rebindable action that held that key takes
// the action's previous one in exchange, so no key does two things and none is lost. False
// for an action that is not rebindable or a scancode without a name.
bool rebind_key(input::Actions& actions, const std::string& action, int scancode);
// The keys stored in the setting `keys` (an object of action → scancode name); entries of
// another shape, unknown actions and unknown key names are skipped with a warning.
void apply_saved_keys(input::Actions& actions, const Record& keys);
// Every rebindable action back to its default keys.
void reset_keys(input::Actions& actions);
// The setting `keys` for the rebindable actions' present keys (those that differ from the
// defaults).
Record saved_keys(const input::Actions& actions);

// Creates each action that is missing and adds its default bindings (never twice); then sets
// the stick actions' dead zone.
void register_default_bindings(input::Actions& actions);
// Touch mode on: removes every mouse binding of the touch-freed actions; off: puts the
// default ones back.
void set_mouse_bindings(input::Actions& actions, bool present);

}  // namespace zd::game
