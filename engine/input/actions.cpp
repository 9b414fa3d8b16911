#include "engine/input/actions.h"

#include <algorithm>

namespace zd::input {

Actions& Actions::get() {
    static Actions actions;
    return actions;
}

void Actions::press(const std::string& action, float strength) {
    if (strength <= 0.0f) {
        release(action);
        return;
    }
    State& s = states_[action];
    if (!s.pressed) s.just_pressed = true;
    s.pressed = true;
    s.strength = std::min(strength, 1.0f);
}

void Actions::release(const std::string& action) {
    State& s = states_[action];
    if (s.pressed) s.just_released = true;
    s.pressed = false;
    s.strength = 0.0f;
}

bool Actions::pressed(const std::string& action) const {
    auto it = states_.find(action);
    return it != states_.end() && it->second.pressed;
}

float Actions::strength(const std::string& action) const {
    auto it = states_.find(action);
    return it == states_.end() ? 0.0f : it->second.strength;
}

bool Actions::just_pressed(const std::string& action) const {
    auto it = states_.find(action);
    return it != states_.end() && it->second.just_pressed;
}

bool Actions::just_released(const std::string& action) const {
    auto it = states_.find(action);
    return it != states_.end() && it->second.just_released;
}

void Actions::end_frame() {
    for (auto& [name, s] : states_) s.just_pressed = s.just_released = false;
}

void Actions::clear() { states_.clear(); }

}  // namespace zd::input
