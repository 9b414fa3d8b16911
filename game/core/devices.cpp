// The last-used input device, touch mode, button hints and the gamepad notices of `Game`.
#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/os/env.h"
#include "engine/os/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/hints.h"
#include "game/core/input_setup.h"
#include "game/core/save.h"

namespace zd::game {

std::string Game::text_setting(const std::string& key) const {
    // Without a Save, or with a value that is not text, the result is "". Callers compare it with
    // names such as "auto", so a missing setting matches none of them.
    const Record v = Save::ptr() ? Save::get().setting(key) : Record();
    return v.is_string() ? v.get<std::string>() : "";
}

void Game::start_devices() {
    const std::string mode = text_setting("touch_mode");
    const os::PlatformInfo& p = os::platform();
    const bool mobile = p.android || p.ios || p.browser_on_mobile;
    // Called for false as well, because set_touch also sets up the mouse bindings. ZD_TOUCH comes
    // after it and so wins even over a setting of "off".
    set_touch(mode == "on" || (mode == "auto" && mobile));
    if (os::env_set("ZD_TOUCH")) set_touch(true);
    if (input::Input* in = input::Input::ptr()) {
        in->event.connect(this, [this](input::InputEvent& e) { on_input(e); });
        in->pads().connection.connect(this, [this](int device, bool connected, const std::string& name) {
            on_pad_connection(device, connected, name);
        });
    }
}

void Game::set_touch(bool on) {
    use_touch = on;
    if (on) last_device = "touch";
    set_mouse_bindings(input::Actions::get(), !on);
    touch_mode_changed.emit(on);
}

void Game::on_input(input::InputEvent& e) {
    using input::EventSource;
    // Handled before the device tracking, so pressing F11 leaves last_device as it was, and
    // holding the key toggles once.
    if (e.source == EventSource::Key && e.keycode == SDLK_F11 && e.pressed && !e.repeat) {
        toggle_fullscreen();
        e.handled = true;
        return;
    }
    const bool auto_mode = text_setting("touch_mode") == "auto";
    const double now = tree() ? static_cast<double>(tree()->ticks_msec()) : 0.0;
    const double touch_age = now - last_touch_ms_;
    switch (e.source) {
        case EventSource::Key:
            last_device = "kb";
            // Only a setting of "auto" lets a key end touch mode, and only on its press, once the
            // last touch is more than TOUCH_GUARD_MS old.
            if (use_touch && auto_mode && touch_age > TOUCH_GUARD_MS && e.pressed) set_touch(false);
            break;
        case EventSource::MouseButton:
        case EventSource::MouseMotion:
        case EventSource::Wheel: {
            const bool moved = e.source != EventSource::MouseMotion || e.motion >= MIN_MOUSE_MOTION;
            // A touch can also arrive as mouse events. Those marked from_touch, those too soon
            // after a touch and movements below MIN_MOUSE_MOTION do not count, or a tap could
            // switch touch mode straight off again.
            const bool real = touch_age > TOUCH_GUARD_MS && !e.from_touch && moved;
            if (real) {
                last_device = "kb";
                if (use_touch && auto_mode) set_touch(false);
            } else if (e.source != EventSource::MouseMotion && !use_touch) {
                last_device = "kb";
            }
            break;
        }
        case EventSource::PadButton:
        case EventSource::PadAxis:
            // A resting stick can report small values; at or below PAD_AXIS_SWITCH they change
            // nothing, neither the device nor the focus.
            if (e.source == EventSource::PadAxis && std::abs(e.value) <= PAD_AXIS_SWITCH) break;
            last_device = "pad";
            focus_first_button();
            if (use_touch && auto_mode) {
                set_touch(false);
                last_device = "pad";
            }
            break;
        case EventSource::Touch:
            last_touch_ms_ = now;
            last_device = "touch";
            // With "off" the touch mode stays off, yet last_device is already "touch" and the
            // hints follow it.
            if (!use_touch && text_setting("touch_mode") != "off") set_touch(true);
            break;
    }
}

// A pad player on a menu needs something focused to move from.
void Game::focus_first_button() {
    ui::Gui* gui = ui::Gui::current();
    // An existing focus is kept, since this runs on every pad event that counts, and nothing is
    // focused during a match.
    if (!current || current_name == "match" || !gui || gui->focused()) return;
    if (ui::Button* b = ui::first_focusable_button(current)) b->grab_focus();
}

std::string Game::pad_family() const {
    const input::Input* in = input::Input::ptr();
    if (!in || in->pads().count() == 0) return "xbox";
    return pad_family_of(in->pads().first_name());
}

std::string Game::hint(const std::string& action) const {
    return hint_text(action, last_device, last_device == "pad" ? pad_family() : "");
}

void Game::on_pad_connection(int, bool connected, const std::string& pad_name) {
    if (!current || !host) return;
    Fx* fx = Fx::ptr();
    if (connected) {
        // Plugging in is enough to switch the hints to the pad; no button has to be pressed first.
        last_device = "pad";
        if (fx) fx->show_banner("CONTROLLER CONNECTED", pad_name, Color(0.6f, 1.0f, 0.7f));
    } else if (fx) {
        fx->show_banner("CONTROLLER DISCONNECTED", "", Color(1.0f, 0.6f, 0.5f));
    }
}

}  // namespace zd::game
