#pragma once
// What a fighter reads of its controls: one small record per fixed step, written by its driver
// before the fighter steps. The local player fills it from the action map, a bot from its
// brain, the network and replays from their samples, all alike; the fighter reads nothing else.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zd::input {
class Actions;
}

namespace zd::game {

struct Intents {
    glm::vec2 in_move{0.0f};  // x right, y forward, each -1..1; longer than 1 is normalised in use
    // Held this step (a tap shorter than a step counts as held for one step).
    bool in_jump = false;
    bool in_sprint = false;
    bool in_fire = false;
    bool in_aim = false;
    bool in_descend = false;
    std::array<bool, 2> want_ability{};
    // Pressed since the previous step: a release and a new press between two steps is a press
    // the held flags alone would hide.
    bool jump_pressed = false;
    bool fire_pressed = false;
    bool aim_pressed = false;
    std::array<bool, 2> ability_pressed{};
    bool want_reload = false;  // a one-step pulse
    float aim_yaw = 0.0f;      // radians; 0 faces -z
    float aim_pitch = 0.0f;    // radians; positive looks up
    glm::vec3 aim_target{0.0f};
    bool has_aim_target = false;
    // The hotbar and the emote, one-step pulses the fighter takes at the start of its step and
    // then clears.
    int select_slot = -1;  // the slot 0..6 to take in hand; -1 none
    int cycle = 0;         // +1 the next occupied slot, -1 the previous one, 0 none
    int emote = -1;        // an emote by its place in the animator's table (anim::emote_id); -1 none
    // Interact, held and pressed since the previous step; the player's step acts on it.
    bool interact = false;
    bool interact_pressed = false;
};

// The movement, buttons, slot keys, item wheel and interact of this step from the action map's
// per-step view; the aim stays as it is (the camera writes it), and so does the emote (the
// player's driver knows which one is equipped).
void read_action_intents(Intents& out, const input::Actions& actions);

}  // namespace zd::game
