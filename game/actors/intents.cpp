/*
 * Turns one step's view of the action map into a fighter's controls: strengths become the move
 * axes, held actions become flags, and fresh presses become one-step pulses.
 */
#include "game/actors/intents.h"

#include <array>

#include "engine/input/actions.h"

namespace zd::game {
namespace {

// The place in this table is the number written to select_slot, so slot_1 gives 0 and the order
// must stay.
constexpr std::array<const char*, 7> SLOT_ACTIONS = {"slot_1", "slot_2", "slot_3", "slot_4",
                                                     "slot_5", "slot_6", "slot_7"};

}  // namespace

void read_action_intents(Intents& out, const input::Actions& a) {
    // Opposite directions are subtracted, so left and right at full strength together give 0.
    out.in_move = {a.step_strength("move_right") - a.step_strength("move_left"),
                   a.step_strength("move_forward") - a.step_strength("move_back")};
    out.in_jump = a.step_pressed("jump");
    out.in_sprint = a.step_pressed("sprint");
    out.in_fire = a.step_pressed("fire");
    out.in_aim = a.step_pressed("aim");
    out.in_descend = a.step_pressed("descend");
    out.want_ability = {a.step_pressed("ability1"), a.step_pressed("ability2")};
    out.jump_pressed = a.step_just_pressed("jump");
    out.fire_pressed = a.step_just_pressed("fire");
    out.aim_pressed = a.step_just_pressed("aim");
    out.ability_pressed = {a.step_just_pressed("ability1"), a.step_just_pressed("ability2")};
    out.want_reload = a.step_just_pressed("reload");
    // Two slot keys in one step: the higher one, as if pressed in turn.
    out.select_slot = -1;
    for (int n = 0; n < static_cast<int>(SLOT_ACTIONS.size()); ++n)
        if (a.step_just_pressed(SLOT_ACTIONS[static_cast<std::size_t>(n)])) out.select_slot = n;
    // Both wheel directions in one step cancel out to 0.
    out.cycle = (a.step_just_pressed("next_item") ? 1 : 0) - (a.step_just_pressed("prev_item") ? 1 : 0);
    out.interact = a.step_pressed("interact");
    out.interact_pressed = a.step_just_pressed("interact");
}

}  // namespace zd::game
