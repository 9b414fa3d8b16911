#pragma once
// An interface input event: pointer, wheel, key or typed text. Positions are in window pixels.
#include <glm/vec2.hpp>
#include <string>

namespace zd::ui {

enum class Key {
    Unknown,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Backspace,
    Delete,
    Enter,
    Escape,
    Tab,
    Space,
    A,
    C,
    V,
    X
};

enum Mod { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };

enum MouseButton { MOUSE_LEFT = 1, MOUSE_MIDDLE = 2, MOUSE_RIGHT = 3 };

struct InputEvent {
    enum class Type { MouseMove, MouseButton, Wheel, Key, Text };
    Type type = Type::MouseMove;
    glm::vec2 pos{0.0f};    // pointer position (pointer events)
    glm::vec2 delta{0.0f};  // motion since the last move, or wheel steps (y > 0: away from the user)
    int button = 0;         // MouseButton
    bool pressed = false;   // button or key went down
    bool held = false;      // the left button is down during a move
    Key key = Key::Unknown;
    int scancode = 0;  // keys: the key's position (SDL scancode), for choosing a key binding
    int mods = 0;      // Mod bits
    std::string text;  // typed text (UTF-8)

    bool is_pointer() const {
        return type == Type::MouseMove || type == Type::MouseButton || type == Type::Wheel;
    }

    static InputEvent move(glm::vec2 p, bool held = false) {
        InputEvent e;
        e.type = Type::MouseMove;
        e.pos = p;
        e.held = held;
        return e;
    }
    static InputEvent click(glm::vec2 p, bool down, int button = MOUSE_LEFT) {
        InputEvent e;
        e.type = Type::MouseButton;
        e.pos = p;
        e.pressed = down;
        e.button = button;
        return e;
    }
    static InputEvent wheel(glm::vec2 p, float steps) {
        InputEvent e;
        e.type = Type::Wheel;
        e.pos = p;
        e.delta = {0.0f, steps};
        return e;
    }
    static InputEvent key_press(Key k, int mods = 0) {
        InputEvent e;
        e.type = Type::Key;
        e.key = k;
        e.pressed = true;
        e.mods = mods;
        return e;
    }
    static InputEvent typed(std::string t) {
        InputEvent e;
        e.type = Type::Text;
        e.text = std::move(t);
        return e;
    }
};

}  // namespace zd::ui
