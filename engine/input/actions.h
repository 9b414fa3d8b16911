#pragma once
// Named input actions. Devices (keys, buttons, sticks, touch) and synthetic events press and
// release actions; the game reads actions, never devices.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace zd::input {

class Actions {
public:
    static Actions& get();

    // A synthetic event: presses (strength > 0) or releases the action.
    void press(const std::string& action, float strength = 1.0f);
    void release(const std::string& action);

    bool pressed(const std::string& action) const;
    float strength(const std::string& action) const;
    // Pressed or released since the previous end_frame().
    bool just_pressed(const std::string& action) const;
    bool just_released(const std::string& action) const;

    // Called once a frame after the game has read its input.
    void end_frame();
    void clear();

private:
    struct State {
        float strength = 0.0f;
        bool pressed = false;
        bool just_pressed = false;
        bool just_released = false;
    };
    std::unordered_map<std::string, State> states_;
};

}  // namespace zd::input
