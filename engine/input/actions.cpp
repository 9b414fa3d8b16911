/*
 * Turns device events and synthetic presses into named action states. Both meet in update(), which
 * works out an action's state anew from the stored input values and its synthetic strength;
 * changes to bindings and dead zones go through it too. It records each edge twice: as a flag that
 * end_frame() clears, and as a count that begin_step() compares with the one it last latched.
 * Queries leave unknown actions uncreated, while press(), release() and the binding and dead zone
 * setters may create them.
 */
#include "engine/input/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace zd::input {

Actions& Actions::get() {
    static Actions actions;
    return actions;
}

void Actions::add_action(const std::string& action) {
    actions_.try_emplace(action);
}

bool Actions::has_action(const std::string& action) const {
    return actions_.contains(action);
}

void Actions::add_binding(const std::string& action, const Binding& binding) {
    Action& a = actions_[action];
    // The comparison includes the sign, so both directions of one axis can be bound to the same
    // action.
    if (std::find(a.bindings.begin(), a.bindings.end(), binding) != a.bindings.end()) return;
    a.bindings.push_back(binding);
    // If the input is already held, the action becomes pressed right here, without a new event.
    update(a);
}

void Actions::remove_binding(const std::string& action, const Binding& binding) {
    auto it = actions_.find(action);
    if (it == actions_.end()) return;
    std::erase(it->second.bindings, binding);
    // Taking away the binding that held the action releases it, with the usual release edge.
    update(it->second);
}

std::vector<Binding> Actions::bindings(const std::string& action) const {
    const Action* a = find(action);
    return a ? a->bindings : std::vector<Binding>{};
}

bool Actions::has_binding(const std::string& action, const Binding& binding) const {
    const Action* a = find(action);
    return a && std::find(a->bindings.begin(), a->bindings.end(), binding) != a->bindings.end();
}

void Actions::set_deadzone(const std::string& action, float deadzone) {
    // std::clamp would let a NaN through, and since `v <= NaN` is false, update() would then count
    // any positive input as a press.
    if (!std::isfinite(deadzone)) {
        logf("Dead zone {} for action {}; the default instead", deadzone, action);
        deadzone = DEFAULT_DEADZONE;
    }
    Action& a = actions_[action];
    a.deadzone = std::clamp(deadzone, 0.0f, 1.0f);
    update(a);
}

float Actions::deadzone(const std::string& action) const {
    const Action* a = find(action);
    return a ? a->deadzone : DEFAULT_DEADZONE;
}

void Actions::handle(const InputEvent& e) {
    switch (e.source) {
        case EventSource::Key:
            // Repeats carry no change of state. A key held across clear() therefore counts again
            // only after a fresh press.
            if (!e.repeat) set_input({InputKind::Key, e.code}, e.pressed ? 1.0f : 0.0f);
            break;
        case EventSource::MouseButton:
            set_input({InputKind::MouseButton, e.code}, e.pressed ? 1.0f : 0.0f);
            break;
        case EventSource::Wheel:
            // A notch brings no release event, so the value stays 1 until end_frame() resets it;
            // several notches one way within a frame make a single press.
            set_input({InputKind::Wheel, e.value > 0.0f ? 1 : -1}, 1.0f);
            break;
        case EventSource::PadButton:
            set_input({InputKind::PadButton, e.code}, e.pressed ? 1.0f : 0.0f);
            break;
        case EventSource::PadAxis:
            set_input({InputKind::PadAxis, e.code}, e.value);
            break;
        case EventSource::MouseMotion:
        case EventSource::Touch:
            break;  // bound to no action; the touch layer presses actions itself
    }
}

void Actions::set_input(InputId input, float value) {
    // Stored even when no action is bound to it, so that a later add_binding() finds the present
    // value.
    inputs_[input] = value;
    for (auto& [name, a] : actions_) {
        // input_of() leaves out the sign, so an axis event updates the actions of both directions:
        // a stick thrown from left to right releases one and presses the other.
        const bool bound = std::any_of(a.bindings.begin(), a.bindings.end(),
                                       [&](const Binding& b) { return input_of(b) == input; });
        if (bound) update(a);
    }
}

void Actions::update(Action& a) {
    // Synthetic strength bypasses the dead zone, and the strongest source wins.
    float strength = a.synthetic;
    bool pressed = a.synthetic > 0.0f;
    for (const Binding& b : a.bindings) {
        auto it = inputs_.find(input_of(b));
        if (it == inputs_.end()) continue;
        const float v = b.kind == InputKind::PadAxis ? it->second * static_cast<float>(b.sign) : it->second;
        // The second test matters for a dead zone of 0 together with a negative value, as from an
        // axis pushed the other way.
        if (v <= a.deadzone || v <= 0.0f) continue;
        pressed = true;
        // With a dead zone of 0.5 an input of 0.75 gives strength 0.5. A dead zone of 1 would
        // divide by zero, hence the other case.
        const float s = a.deadzone < 1.0f ? (v - a.deadzone) / (1.0f - a.deadzone) : 1.0f;
        strength = std::max(strength, std::clamp(s, 0.0f, 1.0f));
    }
    // Edges come from the change of the combined state, so a second key going down on an action
    // already held is no new press.
    if (pressed && !a.pressed) {
        a.just_pressed = true;
        ++a.presses;
    }
    if (!pressed && a.pressed) {
        a.just_released = true;
        ++a.releases;
    }
    a.pressed = pressed;
    a.strength = pressed ? strength : 0.0f;
}

bool Actions::mark(const std::string& action, bool Action::*field) const {
    const Action* a = find(action);
    return a && a->*field;
}

const Actions::Action* Actions::find(const std::string& action) const {
    auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : &it->second;
}

void Actions::press(const std::string& action, float strength) {
    // Must precede the test below, which a NaN would pass as if it were a positive strength.
    if (!std::isfinite(strength)) {
        logf("Action {} pressed with strength {}; released instead", action, strength);
        strength = 0.0f;
    }
    if (strength <= 0.0f) {
        release(action);
        return;
    }
    Action& a = actions_[action];
    a.synthetic = std::min(strength, 1.0f);
    update(a);
}

void Actions::release(const std::string& action) {
    Action& a = actions_[action];
    // Only the synthetic part ends; a bound key still held keeps the action pressed.
    a.synthetic = 0.0f;
    update(a);
}

bool Actions::pressed(const std::string& action) const { return mark(action, &Action::pressed); }

float Actions::strength(const std::string& action) const {
    const Action* a = find(action);
    return a ? a->strength : 0.0f;
}

bool Actions::just_pressed(const std::string& action) const { return mark(action, &Action::just_pressed); }

bool Actions::just_released(const std::string& action) const { return mark(action, &Action::just_released); }

bool Actions::step_pressed(const std::string& action) const { return mark(action, &Action::step_pressed); }

bool Actions::step_just_pressed(const std::string& action) const { return mark(action, &Action::step_just_pressed); }

bool Actions::step_just_released(const std::string& action) const { return mark(action, &Action::step_just_released); }

float Actions::step_strength(const std::string& action) const {
    const Action* a = find(action);
    if (!a || !a->step_pressed) return 0.0f;
    // After a tap that ended before the step, update() has already zeroed the strength, so full
    // strength stands in for it.
    return a->pressed ? a->strength : 1.0f;
}

void Actions::begin_step() {
    for (auto& [name, a] : actions_) {
        // Counts outlast end_frame(), so an edge survives frames that ran no step. A tap between
        // steps moves both counts by one: this step sees pressed, just pressed and just released,
        // the next sees none of them. Two taps between steps still show as one edge.
        a.step_just_pressed = a.presses != a.presses_latched;
        a.step_just_released = a.releases != a.releases_latched;
        a.presses_latched = a.presses;
        a.releases_latched = a.releases;
        a.step_pressed = a.pressed || a.step_just_pressed;
    }
}

void Actions::end_frame() {
    // Clearing has to come before the wheel is let go: that release sets just_released anew, and
    // the mark then lasts through the next frame.
    for (auto& [name, a] : actions_) a.just_pressed = a.just_released = false;
    for (int dir : {1, -1}) {
        auto it = inputs_.find({InputKind::Wheel, dir});
        if (it != inputs_.end() && it->second > 0.0f) set_input(it->first, 0.0f);
    }
}

// Inputs still held are forgotten too, and count again only once an event reports them.
void Actions::clear() {
    actions_.clear();
    inputs_.clear();
}

}  // namespace zd::input
