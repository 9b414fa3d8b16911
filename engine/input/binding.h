#pragma once
// One physical input bound to an action. Keys are SDL scancodes (the key's position, whatever
// the layout); pad buttons and axes are SDL_GameController positions (Xbox-style names).
#include <compare>

namespace zd::input {

enum class InputKind { Key, MouseButton, Wheel, PadButton, PadAxis };

struct Binding {
    InputKind kind = InputKind::Key;
    int code = 0;  // scancode, mouse button (SDL_BUTTON_*), wheel (+1 up, -1 down), pad button or axis
    int sign = 1;  // axes: the direction that counts, -1 or +1

    auto operator<=>(const Binding&) const = default;
};

constexpr Binding key(int scancode) {
    return {InputKind::Key, scancode, 1};
}
constexpr Binding mouse_button(int button) {
    return {InputKind::MouseButton, button, 1};
}
constexpr Binding wheel(int direction) {
    return {InputKind::Wheel, direction > 0 ? 1 : -1, 1};
}
constexpr Binding pad_button(int button) {
    return {InputKind::PadButton, button, 1};
}
constexpr Binding pad_axis(int axis, int sign) {
    return {InputKind::PadAxis, axis, sign};
}

}  // namespace zd::input
