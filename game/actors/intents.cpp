#include "game/actors/intents.h"

#include "engine/input/actions.h"

namespace zd::game {

void read_action_intents(Intents& out, const input::Actions& a) {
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
}

}  // namespace zd::game
