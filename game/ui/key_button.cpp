/*
 * Captures a single key: press() starts the wait and gui_input ends it on the next key down.
 */
#include "game/ui/key_button.h"

#include "game/ui/kit.h"

namespace zd::game {

KeyButton::KeyButton(std::string caption, std::string key_text)
    : caption_(std::move(caption)), key_text_(std::move(key_text)) {
    show();
}

void KeyButton::show() {
    text = caption_ + ":  " + (listening_ ? "press a key..." : key_text_);
}

void KeyButton::press() {
    if (disabled) return;
    Kit::play("ui_click");
    listening_ = true;
    grab_focus();
    show();
}

bool KeyButton::gui_input(const ui::InputEvent& ev) {
    if (!listening_ || ev.is_pointer()) return Button::gui_input(ev);
    if (ev.type != ui::InputEvent::Type::Key) return ev.type == ui::InputEvent::Type::Text;
    // Releases are swallowed, so letting go of the key that pressed the button does not end the
    // wait.
    if (!ev.pressed) return true;
    listening_ = false;
    if (ev.key != ui::Key::Escape && ev.scancode > 0 && on_key) on_key(ev.scancode);
    show();
    return true;
}

}  // namespace zd::game
