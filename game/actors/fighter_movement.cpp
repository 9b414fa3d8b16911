// The live rules' effects per step and the ground step: walking, sprinting, gravity, coyote
// time, the jump buffer, air jumps, bounces and knockback.
#include <algorithm>
#include <cmath>

#include "engine/core/vec_math.h"
#include "game/actors/fighter.h"
#include "game/combat/weapon.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/world/terrain.h"

namespace zd::game {

// Gains are written straight to hp and shield, while losses go through take_damage so that they
// can kill.
void Fighter::tick_rules(double dt) {
    if (const double regen = rule(RuleKey::regen); regen > 0.0 && hp < max_hp)
        hp = std::min(max_hp, hp + regen * dt);
    if (const double sr = rule(RuleKey::shield_regen); sr > 0.0 && shield < max_shield)
        shield = std::min(max_shield, shield + sr * dt);
    DamageOptions rule_hit;
    // Tech lets these drains through invulnerability, and silent keeps them from playing hurt
    // effects each step.
    rule_hit.silent = rule_hit.tech = true;
    if (const double regen = rule(RuleKey::regen); regen < 0.0)
        take_damage(-regen * dt, nullptr, global_position(), rule_hit);
    if (const double aura = rule(RuleKey::aura_heal); aura > 0.0 && hp < max_hp)
        hp = std::min(max_hp, hp + aura * dt);
    if (const double burn = rule(RuleKey::burn); burn > 0.0 && !is_on_floor())
        take_damage(burn * dt, nullptr, global_position(), rule_hit);
    if (size_scale != static_cast<float>(rule(RuleKey::size)) ||
        std::abs(max_hp - rules_max_hp()) > 0.5)
        apply_size();
}

bool Fighter::water_at_feet() const {
    const Terrain* t = terrain();
    if (!t) return false;
    const glm::vec3 p = global_position();
    return t->is_water(p.x, p.z);
}

// The factors multiply: aiming a sniper while standing in water gives 0.6 * 0.6 = 0.36 of the
// speed.
double Fighter::speed_mult() const {
    double m = rule(RuleKey::speed) * speed_mult_extra;
    const Weapon* w = current_weapon();
    if (intents.in_aim && w && w->pose == "sniper" && body_mode().empty()) m *= 0.6;
    if (water_at_feet()) m *= 0.6;
    return m;
}

glm::vec3 Fighter::wish_dir() const {
    glm::vec2 m = intents.in_move;
    // A NaN here would pass into velocity and from there into the position.
    if (!std::isfinite(m.x) || !std::isfinite(m.y)) m = glm::vec2(0.0f);
    // Keeps a diagonal of (1, 1) from being 1.41 times as fast, while a half-pushed stick keeps
    // its shorter length.
    if (glm::length(m) > 1.0f) m = safe_normalize(m);
    const float yaw = intents.aim_yaw, s = std::sin(yaw), c = std::cos(yaw);
    // Forward (y) is -z at yaw 0; right (x) is +x.
    return {m.x * c - m.y * s, 0.0f, -m.x * s - m.y * c};
}

// Sets velocity without moving the body. The floor state is read once at the top, so a jump made
// here does not change the later branches.
void Fighter::move_ground(double dt, bool jump_pressed, bool in_control) {
    const auto fdt = static_cast<float>(dt);
    const bool on_floor = is_on_floor();
    bool sprinting = false;
    if (in_control)
        sprinting = flag(RuleKey::always_sprint) ||
                    (intents.in_sprint && !flag(RuleKey::no_sprint) && intents.in_move.y > 0.1f);
    double speed = (sprinting ? SPRINT : WALK) * speed_mult();
    if (intents.in_aim && !sprinting) speed *= 0.8;

    const glm::vec3 wish = in_control ? wish_dir() : glm::vec3(0.0f);
    const glm::vec3 target = flat(wish) * static_cast<float>(speed);
    // At friction 1 and 60 steps a second, speed changes by up to 0.92 a step on the ground and
    // 0.25 in the air, so a jump mostly keeps its direction.
    double accel = on_floor ? 55.0 * rule(RuleKey::friction) : 15.0;
    if (on_floor && glm::length(wish) < 0.05f) accel *= 0.9;
    velocity = move_toward_flat(velocity, target, static_cast<float>(accel * dt));

    const auto g = static_cast<float>(GRAVITY * rule(RuleKey::gravity));
    if (!on_floor) {
        velocity.y = std::max(velocity.y - g * fdt, -60.0f);
    } else if (const double bounce = rule(RuleKey::bounce); fall_speed_ < -6.0 && bounce > 0.0) {
        // Uses the stored fall speed, as landing may already have stopped velocity.y. A fall at
        // -10 with bounce 0.8 rises at 8; falls slower than 6 don't bounce.
        velocity.y = static_cast<float>(-fall_speed_ * bounce);
    } else {
        // Limits the downward speed but leaves upward speed alone, so a knockback's lift survives
        // this step.
        velocity.y = std::max(velocity.y, -2.0f);
    }

    if (on_floor) {
        coyote_ = COYOTE_TIME;
        air_jumps_left_ = static_cast<int>(std::floor(rule(RuleKey::air_jumps)));
    } else {
        coyote_ = std::max(0.0, coyote_ - dt);
    }
    // A press just before landing is remembered until the timer runs out, so the jump still comes
    // on touching down.
    jump_buffer_ = jump_pressed ? JUMP_BUFFER : std::max(0.0, jump_buffer_ - dt);

    const double jump_rule = rule(RuleKey::jump);
    // Height grows with the square of take-off speed, so the root makes the rule scale height: a
    // rule of 2 gives 1.41 times the speed and twice the height.
    const auto jump_v = static_cast<float>(JUMP_V * std::sqrt(std::max(jump_rule, 0.0)));
    if (jump_buffer_ > 0.0 && in_control && jump_rule > 0.0) {
        if (coyote_ > 0.0) {
            velocity.y = jump_v;
            // Both timers are cleared, or the same press could jump again on the next step.
            coyote_ = 0.0;
            jump_buffer_ = 0.0;
            play_clip("jump", 0.3);
            if (Sfx* sfx = Sfx::ptr()) sfx->play_at("jump", global_position(), -8.0);
        } else if (air_jumps_left_ > 0) {
            --air_jumps_left_;
            // 0.9 of the speed gives about 81% of the height.
            velocity.y = jump_v * 0.9f;
            jump_buffer_ = 0.0;
            if (Fx* fx = Fx::ptr())
                fx->ring(global_position() + glm::vec3(0, 0.1f, 0), Color(1, 1, 1, 0.6f), 1.6, 0.3, true);
            if (Sfx* sfx = Sfx::ptr()) sfx->play_at("jump", global_position(), -6.0, 1.3);
        }
    }

    if (flag(RuleKey::everyone_flies) && intents.in_jump && !on_floor)
        velocity.y = move_toward(velocity.y, 6.0f, 40.0f * fdt);
}

void Fighter::apply_knockback(const glm::vec3& v) {
    // One NaN or infinity makes the sum non-finite too, so a single test covers the three parts.
    if (!std::isfinite(v.x + v.y + v.z)) return;
    velocity += v;
    // A flat push on the floor gets a small hop, as ground braking would use it up much sooner
    // than air braking.
    if (v.y <= 0.1f && is_on_floor()) velocity.y = std::max(velocity.y, 2.5f);
}

}  // namespace zd::game
