#pragma once
// The action map: named actions, each with its bindings (keys, mouse buttons, the wheel, pad
// buttons, stick and trigger directions) and a dead zone. Device events press and release the
// actions bound to them; synthetic presses (the touch layer, automation) set an action's
// strength directly and are no device at all. The game reads actions, never devices.
//
// Two views of the edges: the frame's (`just_pressed`, cleared by end_frame, for menus and the
// interface) and the fixed step's (`step_*`, latched by begin_step at the start of every fixed
// step, for the simulation): a press between two steps is just pressed in exactly the next
// step, whether frames ran no step or two, and a tap shorter than a step still holds the action
// for that one step.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/input/binding.h"
#include "engine/input/input_event.h"

namespace zd::input {

class Actions {
public:
    static constexpr float DEFAULT_DEADZONE = 0.5f;

    static Actions& get();

    // Creates the action (no bindings, the default dead zone) unless it exists.
    void add_action(const std::string& action);
    bool has_action(const std::string& action) const;
    // Adds the binding unless the action already holds it; creates the action when needed.
    void add_binding(const std::string& action, const Binding& binding);
    void remove_binding(const std::string& action, const Binding& binding);
    std::vector<Binding> bindings(const std::string& action) const;
    bool has_binding(const std::string& action, const Binding& binding) const;
    // An input counts once it goes past the dead zone; its strength then runs from 0 at the
    // dead zone to 1 at full travel.
    void set_deadzone(const std::string& action, float deadzone);
    float deadzone(const std::string& action) const;

    // A device event: updates every action bound to that input.
    void handle(const InputEvent& event);

    // A synthetic event: presses (strength > 0) or releases the action.
    void press(const std::string& action, float strength = 1.0f);
    void release(const std::string& action);

    bool pressed(const std::string& action) const;
    float strength(const std::string& action) const;
    // Pressed or released since the previous end_frame().
    bool just_pressed(const std::string& action) const;
    bool just_released(const std::string& action) const;

    // The fixed step's view, as latched by the last begin_step().
    bool step_pressed(const std::string& action) const;
    bool step_just_pressed(const std::string& action) const;
    bool step_just_released(const std::string& action) const;
    // The strength to use this step: the present one, or full for a tap released since.
    float step_strength(const std::string& action) const;

    // Called at the start of every fixed step: latches what happened since the previous one.
    void begin_step();
    // Called once a frame after the game has read its input: clears the just-pressed and
    // just-released marks and lets go of the wheel, whose notches press only for one frame.
    void end_frame();
    // Forgets every action, binding and input state.
    void clear();

private:
    struct Action {
        std::vector<Binding> bindings;
        float deadzone = DEFAULT_DEADZONE;
        float synthetic = 0.0f;
        float strength = 0.0f;
        bool pressed = false;
        bool just_pressed = false;
        bool just_released = false;
        std::uint32_t presses = 0;  // counted for the fixed step's view
        std::uint32_t releases = 0;
        std::uint32_t presses_latched = 0;
        std::uint32_t releases_latched = 0;
        bool step_pressed = false;
        bool step_just_pressed = false;
        bool step_just_released = false;
    };
    using InputId = std::pair<InputKind, int>;

    static InputId input_of(const Binding& b) { return {b.kind, b.code}; }
    void set_input(InputId input, float value);
    void update(Action& a);
    const Action* find(const std::string& action) const;
    // One of the action's flags; false for an action that does not exist.
    bool mark(const std::string& action, bool Action::*field) const;

    std::unordered_map<std::string, Action> actions_;
    std::map<InputId, float> inputs_;  // the present value of every input seen so far
};

}  // namespace zd::input
