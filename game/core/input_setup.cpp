/*
 * Holds the table of default bindings and edits the live bindings in Actions, using that table as
 * the reference. register_default_bindings has to run before apply_saved_keys, because rebind_key
 * exchanges keys with what is already bound. Rebinding and resetting replace keys alone, so an
 * action's pad and mouse bindings survive them, while set_mouse_bindings touches just mouse
 * buttons and the wheel. saved_keys turns the present keys back into a record that
 * apply_saved_keys can read at the next start.
 */
#include "game/core/input_setup.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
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

std::vector<input::Binding> keys_of(const input::Actions& actions, const std::string& action) {
    std::vector<input::Binding> out;
    for (const input::Binding& b : actions.bindings(action))
        if (b.kind == input::InputKind::Key) out.push_back(b);
    return out;
}

// Keeps the table's order, which matters because saved_keys compares this list with the live one
// element by element.
std::vector<input::Binding> default_keys(std::string_view action) {
    std::vector<input::Binding> out;
    for (const DefaultBinding& row : BINDINGS)
        if (row.action == action && row.binding.kind == input::InputKind::Key) out.push_back(row.binding);
    return out;
}

void set_keys(input::Actions& actions, const std::string& action, const std::vector<input::Binding>& keys) {
    // keys_of returns a list of its own, so removing bindings does not disturb the loop. Bindings
    // of other kinds stay as they are.
    for (const input::Binding& b : keys_of(actions, action)) actions.remove_binding(action, b);
    for (const input::Binding& b : keys) actions.add_binding(action, b);
}

}  // namespace

bool is_rebindable(std::string_view action) {
    return std::find(std::begin(REBINDABLE_ACTIONS), std::end(REBINDABLE_ACTIONS), action) !=
           std::end(REBINDABLE_ACTIONS);
}

std::string key_names(const input::Actions& actions, const std::string& action) {
    std::string out;
    // With its default keys, sprint reads "Left Shift / Right Shift". A key that SDL has no name
    // for is left out, and "-" appears if nothing remains.
    for (const input::Binding& b : keys_of(actions, action)) {
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(b.code));
        if (!name || !*name) continue;
        if (!out.empty()) out += " / ";
        out += name;
    }
    return out.empty() ? "-" : out;
}

bool rebind_key(input::Actions& actions, const std::string& action, int scancode) {
    // The range is checked before the cast to SDL_Scancode; SDL_NUM_SCANCODES is the size of the
    // range, not a key.
    if (!is_rebindable(action) || scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return false;
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    // SDL returns an empty string for a scancode without a name. Such a key could be neither shown
    // to the player nor saved, since the setting stores names.
    if (!name || !*name) return false;
    const input::Binding wanted = input::key(scancode);
    // Read before anything changes, because these are the keys handed over in the exchange.
    const std::vector<input::Binding> previous = keys_of(actions, action);
    for (std::string_view other : REBINDABLE_ACTIONS) {
        const std::string o(other);
        // With jump on Space and reload on R, binding jump to R takes R from reload and gives it
        // Space; set_keys below then leaves jump with R alone. An action with two keys hands over
        // both: sprint bound to E gives interact both Shift keys.
        if (o != action && actions.has_binding(o, wanted)) {
            actions.remove_binding(o, wanted);
            for (const input::Binding& b : previous) actions.add_binding(o, b);
        }
    }
    set_keys(actions, action, {wanted});
    return true;
}

void apply_saved_keys(input::Actions& actions, const Record& keys) {
    if (!keys.is_object()) {
        // Null means that no keys were saved, which is normal and not worth a warning.
        if (!keys.is_null()) log_line("Setting keys is not a table of keys; using the default keys.");
        return;
    }
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const std::string& action = it.key();
        const Record& value = it.value();
        // A value that is not a string becomes SDL_SCANCODE_UNKNOWN, which is also SDL's answer to
        // a name it does not know, so a single test below covers both cases.
        const SDL_Scancode code =
            value.is_string() ? SDL_GetScancodeFromName(value.get<std::string>().c_str()) : SDL_SCANCODE_UNKNOWN;
        if (!is_rebindable(action) || code == SDL_SCANCODE_UNKNOWN) {
            logf("Saved key for {} skipped: not a known action and key.", action);
            continue;
        }
        // Each entry goes through the same exchange as a live rebinding. A saved pair such as jump
        // on R and reload on Space comes out the same in either order, because the first entry
        // already moves the other action and the second confirms it.
        rebind_key(actions, action, code);
    }
}

void reset_keys(input::Actions& actions) {
    // No exchange is needed here: the loop covers all rebindable actions, so a key still held by
    // another one is gone once that action's turn comes.
    for (std::string_view action : REBINDABLE_ACTIONS) set_keys(actions, std::string(action), default_keys(action));
}

Record saved_keys(const input::Actions& actions) {
    Record out = Record::object();
    for (std::string_view a : REBINDABLE_ACTIONS) {
        const std::string action(a);
        const std::vector<input::Binding> keys = keys_of(actions, action);
        // The setting stores one key name per action, so an action with no key or with several is
        // left out. After sprint was bound to E, interact holds both Shift keys and is skipped,
        // yet loading sprint as "E" hands them to interact again through the exchange.
        if (keys == default_keys(a) || keys.size() != 1) continue;
        out[action] = SDL_GetScancodeName(static_cast<SDL_Scancode>(keys.front().code));
    }
    return out;
}

std::span<const DefaultBinding> default_bindings() {
    return BINDINGS;
}

void register_default_bindings(input::Actions& actions) {
    for (const DefaultBinding& row : BINDINGS) {
        const std::string name(row.action);
        actions.add_action(name);
        actions.add_binding(name, row.binding);
    }
    // Done after the loop, when the stick actions exist: all eight have rows in the table.
    for (std::string_view action : STICK_ACTIONS) actions.set_deadzone(std::string(action), STICK_DEADZONE);
}

void set_mouse_bindings(input::Actions& actions, bool present) {
    for (std::string_view action : TOUCH_FREED_ACTIONS) {
        const std::string name(action);
        if (present) {
            // The table is the source, so what returns is the default mouse binding, whatever was
            // bound before. For next_item and prev_item that is the wheel, which is_mouse counts
            // as mouse input.
            for (const DefaultBinding& row : BINDINGS)
                if (row.action == action && is_mouse(row.binding)) actions.add_binding(name, row.binding);
        } else {
            for (const input::Binding& b : actions.bindings(name))
                if (is_mouse(b)) actions.remove_binding(name, b);
        }
    }
}

}  // namespace zd::game
