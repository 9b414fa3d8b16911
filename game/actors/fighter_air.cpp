// The skydive from the bus, the glider, and landings on the ground and out of the skydive.
#include <algorithm>
#include <cmath>

#include "engine/core/vec_math.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

// Carries a fighter from the bus to the ground by switching phase between DROP, GLIDE and GROUND.
// start_drop begins the dive, move_drop steers it until a jump press or low altitude opens the
// glider, and move_glide can cut back to the dive or touch down. A dive that reaches the surface
// ends in land_from_drop, while on_landed handles falls in the ground phase. Both price the impact
// above FALL_SAFE, but with different factors and exemptions.
const Color SPLASH{0.6f, 0.8f, 1.0f, 0.9f};
const Color DUST{0.7f, 0.65f, 0.55f, 0.8f};

}  // namespace

void Fighter::start_drop(const glm::vec3& position, const glm::vec3& direction) {
    set_global_position(position);
    reset_interpolation();
    velocity = safe_normalize(direction) * 20.0f;
    drop_vy_ = 0.0;
    drop_age_ = 0.0;
    phase = Phase::DROP;
    bus_glide_pending_ = true;
    // Whatever is held as the fighter leaves counts as already seen.
    prev_jump_ = intents.in_jump;
    set_body_mode("drop");
}

float Fighter::altitude() const {
    const glm::vec3 p = global_position();
    const Terrain* t = terrain();
    if (!t) return p.y;
    // Ground below height 0 counts as 0, so over a deep sea bed the altitude is measured from
    // height 0.
    return p.y - std::max(t->height_at(p.x, p.z), 0.0f);
}

void Fighter::move_drop(double dt, bool jump_pressed) {
    const auto fdt = static_cast<float>(dt);
    drop_age_ += dt;
    const float alt = altitude();
    // Floor contact is ignored for the first 0.25 s of a dive, while the altitude test applies
    // from the first step.
    if (alt < 0.35f || (is_on_floor() && drop_age_ > 0.25)) {
        land_from_drop();
        return;
    }
    const float forward = intents.in_move.y;
    const bool dive = forward > 0.3f;
    const float fall = dive ? -62.0f : (forward < -0.3f ? -36.0f : -48.0f);
    velocity.y = move_toward(velocity.y, fall, 60.0f * fdt);
    const glm::vec3 target = flat(wish_dir()) * (dive ? 20.0f : 26.0f);
    velocity = move_toward_flat(velocity, target, 30.0f * fdt);
    if (character) character->fly_roll = std::clamp(-0.5f * intents.in_move.x, -0.5f, 0.5f);
    // Kept because the slide that follows this step may take the vertical speed away before
    // land_from_drop measures the impact.
    drop_vy_ = velocity.y;
    // The bus rule works once: start_glide_state clears bus_glide_pending_, so after the glider is
    // cut only a jump press or auto_glide_alt reopens it.
    const bool auto_open =
        (auto_glide_alt > 0.0f && alt < auto_glide_alt) || (bus_glide_pending_ && alt < BUS_DROP_GLIDE_ALT);
    if (jump_pressed || auto_open) start_glide_state();
}

void Fighter::start_glide_state() {
    phase = Phase::GLIDE;
    bus_glide_pending_ = false;
    set_body_mode("glide");
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("glide_open", global_position());
}

void Fighter::land_from_drop() {
    phase = Phase::GROUND;
    bus_glide_pending_ = false;
    set_body_mode("");
    const glm::vec3 p = global_position();
    if (water_at_feet()) {
        if (Sfx* sfx = Sfx::ptr()) sfx->play_at("land", p, 0.0, 0.6);
        if (Fx* fx = Fx::ptr()) fx->burst(p + glm::vec3(0, 0.3f, 0), SPLASH, 24, 7.0, 0.3, 0.6, 0.0, 120.0);
        velocity = glm::vec3(0.0f);
        return;
    }
    // Both speeds are negative downward, so min picks the faster fall. At 48 m/s the damage is (48
    // - 22) × 3 = 78 before the rule's factor.
    const double impact = std::abs(std::min(drop_vy_, static_cast<double>(velocity.y)));
    play_clip("land_hard", 0.6);
    if (is_player)
        if (Fx* fx = Fx::ptr()) fx->shake(0.5);
    const double fall_dmg = rule(RuleKey::fall_dmg);
    if (impact > FALL_SAFE && fall_dmg > 0.0 && !fall_immune) {
        DamageOptions opt;
        opt.silent = opt.fall = true;
        // A skydive never kills by itself.
        opt.nonlethal = true;
        take_damage((impact - FALL_SAFE) * 3.0 * fall_dmg, nullptr, p, opt);
    }
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("land_heavy", p);
    if (Fx* fx = Fx::ptr()) fx->burst(p + glm::vec3(0, 0.1f, 0), DUST, 16, 5.0, 0.4, 0.5, 0.0, 80.0);
    velocity = glm::vec3(0.0f);
}

void Fighter::on_landed(double fall_speed) {
    const double impact = std::abs(fall_speed);
    const double fall_dmg = rule(RuleKey::fall_dmg);
    // Unlike the skydive, this fall can kill, and a power or invulnerability prevents it. An
    // impact of 30 m/s costs (30 - 22) × 4 = 32 times the rule's factor.
    if (impact > FALL_SAFE && fall_dmg > 0.0 && invuln_t <= 0.0 && power_mode.empty() && !fall_immune) {
        DamageOptions opt;
        opt.silent = opt.fall = true;
        take_damage((impact - FALL_SAFE) * 4.0 * fall_dmg, nullptr, global_position(), opt);
    }
    if (impact <= 8.0) return;
    const glm::vec3 p = global_position();
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("land", p, -4.0 + std::min(impact / 6.0, 4.0));
    if (Fx* fx = Fx::ptr()) fx->burst(p + glm::vec3(0, 0.1f, 0), DUST, 6, 2.5, 0.35, 0.4, 0.0, 80.0);
}

void Fighter::move_glide(double dt, bool jump_pressed) {
    const auto fdt = static_cast<float>(dt);
    const float yaw = intents.aim_yaw;
    const glm::vec3 forward(-std::sin(yaw), 0.0f, -std::cos(yaw));
    const float speed = intents.in_move.y > 0.2f ? 21.0f : 15.0f;
    const glm::vec3 target = forward * speed + flat(wish_dir()) * 8.0f;
    velocity = move_toward_flat(velocity, target, 18.0f * fdt);
    // Opened at a 48 m/s fall, the glider needs (48 - 9.5) / 30, about 1.3 s, to slow to its
    // steady sink.
    velocity.y = move_toward(velocity.y, -9.5f, 30.0f * fdt);
    if (character) character->fly_roll = std::clamp(-0.35f * intents.in_move.x, -0.35f, 0.35f);
    const float alt = altitude();
    // With auto_glide_alt set the glider cannot be cut, since move_drop could reopen it at once;
    // nor can it at 6 m or lower.
    if (jump_pressed && auto_glide_alt <= 0.0f && alt > 6.0f) {
        phase = Phase::DROP;
        drop_age_ = 0.0;
        set_body_mode("drop");
        if (Sfx* sfx = Sfx::ptr()) sfx->play_at("glide_open", global_position(), -4.0, 0.7);
        return;
    }
    if (is_on_floor() || alt < 0.4f) {
        phase = Phase::GROUND;
        set_body_mode("");
        static const Record SOFT{{"i", 0.5}};
        play_clip("land", 0.4, SOFT);
        if (Sfx* sfx = Sfx::ptr()) sfx->play_at("land", global_position());
        // after_move may still call on_landed in this step, now that the phase is GROUND; the
        // invulnerability keeps that from dealing fall damage.
        invuln_t = std::max(invuln_t, 0.5);
    }
}

}  // namespace zd::game
