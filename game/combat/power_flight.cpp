/*
 * Takes a holder from a hovering charge through launch and free flight to a heavy landing.
 * power_begin installs the core as the fighter's movement override, so move writes the velocity
 * itself while charging and active; update_charging launches once the charge time has passed.
 * Ending an active flight gives movement back and lets the holder fall, and update_ending waits
 * for the floor before the blast and the cooldown. The wind and trail nodes belong to the fighter
 * and are held here through weak pointers, so ending and death both go through free_extras.
 */
#include "game/combat/power_flight.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/audio_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "engine/render/particles3d.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/combat/damage.h"
#include "game/combat/power_fx.h"
#include "game/core/fx.h"
#include "game/core/rules.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

const glm::vec3 UP(0.0f, 1.0f, 0.0f);

// Closes a share of the gap that depends on dt, so the motion looks alike at different step
// lengths and cannot overshoot. At rate 6 and a step of 1/60 s the share is about 9.5 %.
float ease_to(float v, float target, float rate, double dt) {
    return v + (target - v) * (1.0f - std::exp(-rate * static_cast<float>(dt)));
}

}  // namespace

void PowerFlight::power_begin() {
    Fighter& f = *owner_f;
    f.power_mode = "charge_fly";
    f.set_movement_override(*this, *this);
    f.velocity = glm::vec3(0.0f);
    make_aura(2.0f, 60.0, true);
    sound_at_holder("charge_up", 0.0);
    // Zero lets the first hovering step send out a ring at once.
    ring_t_ = 0.0;
    banner("SKYBURST", "Charging...");
}

bool PowerFlight::move(Fighter& f, double dt, bool in_control) {
    if (state == CoreState::charging) {
        charge_hover(f, dt);
        return true;
    }
    if (state == CoreState::active) {
        fly(f, dt, in_control);
        return true;
    }
    return false;
}

void PowerFlight::charge_hover(Fighter& f, double dt) {
    // Any push received while charging dies away quickly: after 0.25 s about 5 % of it is left.
    f.velocity *= std::exp(-12.0f * static_cast<float>(dt));
    const double u = std::clamp(state_time() / CHARGE_TIME, 0.0, 1.0);
    ring_t_ -= dt;
    if (ring_t_ <= 0.0) {
        // The rings come faster as the charge builds, every 0.28 s at the start and every 0.13 s
        // at the end.
        ring_t_ = 0.28 - 0.15 * u;
        if (Fx* fx = Fx::ptr()) {
            fx->ring(raised(0.1f), color, 3.5 - 2.0 * u, 0.35, true, 0.8);
            fx->debris(raised(0.2f), Color(0.55f, 0.45f, 0.32f), 3, 3.0);
        }
    }
    shake(0.02 + 0.06 * u);
}

void PowerFlight::update_charging(double /*dt*/) {
    if (state_time() >= CHARGE_TIME) launch();
}

void PowerFlight::launch() {
    Fighter& f = *owner_f;
    go_active();
    f.power_mode = "fly";
    play_clip("launch_up", 0.7);
    f.velocity = glm::vec3(0.0f, static_cast<float>(LAUNCH_SPEED), 0.0f);
    f.fall_immune = true;
    make_aura(0.7f, 24.0, false);
    sound_at_holder("launch", 2.0);
    const glm::vec3 feet = f.global_position();
    if (Fx* fx = Fx::ptr()) {
        fx->ring(raised(0.1f), color, 9.0, 0.5, true);
        fx->explosion(raised(0.3f), 5.0, color);
    }
    if (SceneTree* t = f.tree())
        Damage::explode(*t, feet, LAUNCH_RADIUS, LAUNCH_DAMAGE, &f, LAUNCH_KNOCK, true, 1.0);
    if (!f.alive) return;  // its own blast finished it: the death has cleared everything
    kick_fov(22.0);
    screen_flash(color, 0.3, 0.3);
    shake(0.55);
    rumble(0.6, 1.0, 0.4);
    // The trail effects are made after the check above because a death has already run
    // free_extras; anything added later would stay on the body.
    add_ribbons(PowerFx::make_ribbons(f, {"hand_l", "hand_r", "ankle_l", "ankle_r"}, color.lerp(Color(1, 1, 1, 1), 0.35f),
                                      0.12f, 22));
    if (Fx* fx = Fx::ptr()) {
        std::unique_ptr<Particles3D> trail = fx->make_emitter(color.times(1.4f), 45.0, 0.4, 0.16, 0.2);
        trail->set_name("FlightTrail");
        trail->set_position({0.0f, 0.9f, 0.2f});
        trail_ = static_cast<Particles3D*>(f.add_child(std::move(trail)));
    }
    if (Sfx* sfx = Sfx::ptr()) {
        std::unique_ptr<AudioPlayer> wind = sfx->loop("wind_loop", -14.0);
        AudioPlayer* w = static_cast<AudioPlayer*>(f.add_child(std::move(wind)));
        w->play();
        wind_ = w;
    }
}

void PowerFlight::fly(Fighter& f, double dt, bool in_control) {
    clock_ += dt;
    const glm::vec3 a = f.aim_dir();
    // Aiming straight up or down makes the cross product vanish, where a plain glm::normalize
    // would divide by zero.
    const glm::vec3 r = safe_normalize(glm::cross(a, UP));
    glm::vec3 w(0.0f);
    if (in_control) {
        glm::vec2 m = f.intents.in_move;
        // Each step starts from the last velocity, so a single NaN from the stick would stay in it
        // for good.
        if (!std::isfinite(m.x) || !std::isfinite(m.y)) m = glm::vec2(0.0f);
        w = a * m.y + r * m.x;
        if (f.intents.in_jump) w += 0.8f * UP;
        if (f.intents.in_descend) w -= 0.9f * UP;
    }
    const bool moving = glm::length(w) > 0.05f;
    // Only the direction of the input counts: a stick pushed 0.3 forward flies as fast as one
    // pushed fully, and a diagonal is no faster.
    if (moving) w = glm::normalize(w);

    const bool boost = in_control && f.intents.in_sprint && moving && energy > 5.0;
    if (boost && !boosted_) {
        const glm::vec3 behind = glm::length(f.velocity) > 1.0f ? -glm::normalize(f.velocity) : -UP;
        if (Fx* fx = Fx::ptr())
            for (int i = 0; i < 3; ++i)
                fx->ring(raised(0.9f) + behind * (1.0f + 1.4f * static_cast<float>(i)),
                         color.lerp(Color(1, 1, 1, 1), 0.5f), 2.0 + 1.2 * i, 0.3 + 0.05 * i, false, 0.6);
        sound_at_holder("launch", -4.0, 1.8);
        kick_fov(10.0);
    }
    // Remembering the last step's boost makes the rings, sound and kick above play once per boost,
    // not on each step of it.
    boosted_ = boost;

    const double top = (boost ? BOOST_SPEED : TOP_SPEED) * rule(RuleKey::speed);
    const glm::vec3 target = w * static_cast<float>(top);
    const glm::vec3 gap = target - f.velocity;
    const float reach = static_cast<float>((moving ? 26.0 : 16.0) * dt);
    const float len = glm::length(gap);
    // The velocity moves toward the target by at most 26 m/s per second, or 16 when coasting, so
    // reaching 24 m/s from rest takes about 0.92 s. A zero gap takes the first branch, which keeps
    // the division away from zero.
    f.velocity = len <= reach ? target : f.velocity + gap / len * reach;
    // This comes on top of the base drain: at the default drain of 9 a boost costs 8.1 more per
    // second.
    if (boost) energy -= 0.9 * drain * dt;
    if (!moving) f.velocity.y += static_cast<float>(std::sin(3.0 * clock_) * 0.6 * dt);

    const float speed = glm::length(f.velocity);
    if (Character* body = f.character) {
        body->fly_pitch = ease_to(body->fly_pitch, std::clamp(speed / 16.0f, 0.0f, 1.0f), 6.0f, dt);
        body->fly_tilt = ease_to(body->fly_tilt, std::clamp(f.velocity.y / 24.0f, -1.0f, 1.0f), 6.0f, dt);
        body->fly_roll = ease_to(body->fly_roll, std::clamp(0.12f * f.turn_rate(), -0.7f, 0.7f), 5.0f, dt);
    }
    f.fov_extra = speed * (boost ? 0.6 : 0.35);
    if (Particles3D* trail = trail_.get()) {
        trail->emitting = speed > 3.0f;
        trail->set_position({0.0f, 0.9f, 0.3f});
    }
    const double tenth_before = std::floor((clock_ - dt) * 10.0);
    // Fires when the clock crosses a tenth of a second, as from 0.29 to 0.31, whatever the step
    // length. The speed test also protects the division below.
    if (speed > 6.0f && std::floor(clock_ * 10.0) != tenth_before)
        if (Fx* fx = Fx::ptr()) {
            const glm::vec3 from = raised(0.9f);
            // The streak covers 0.12 s of travel, 2.88 m at 24 m/s.
            fx->tracer(from, from - f.velocity / speed * (speed * 0.12f), color.with_alpha(0.5f), 0.045, 0.2);
        }
    if (boost) shake(0.02);
}

void PowerFlight::power_end() {
    Fighter& f = *owner_f;
    if (state == CoreState::charging) {
        free_aura();
        enter_cooldown();
        // Set after enter_cooldown so that the short wait is the value that stays.
        cooldown_left = EARLY_END_COOLDOWN;
        return;
    }
    // From here move returns false and the fall is left to normal movement. fall_immune is not
    // touched, so it still holds on the way down.
    set_state(CoreState::ending);
    free_aura();
    free_extras();
    if (f.movement_override() == static_cast<MovementOverride*>(this)) f.clear_movement_override();
    f.power_mode.clear();
    if (Character* body = f.character) body->fly_pitch = body->fly_roll = body->fly_tilt = 0.0f;
    f.fov_extra = 0.0;
    boosted_ = false;
    fall_vy_ = f.velocity.y;
    banner("FLIGHT ENDED", "Brace for landing");
}

void PowerFlight::update_ending(double /*dt*/) {
    Fighter& f = *owner_f;
    if (!f.is_on_floor() && state_time() < MAX_ENDING) {
        // Kept from the air because the velocity on the floor may no longer show how hard the fall
        // was.
        fall_vy_ = f.velocity.y;
        return;
    }
    land();
}

void PowerFlight::land() {
    Fighter& f = *owner_f;
    play_clip("land_hard", 0.8);
    sound_at_holder("land_heavy", 2.0);
    if (Fx* fx = Fx::ptr()) {
        fx->ring(raised(0.1f), color, 7.0, 0.5, true);
        fx->debris(raised(0.3f), Color(0.6f, 0.5f, 0.38f), 18, 8.0);
    }
    // A faster fall hits harder up to a cap: 12 m/s gives 22 + 12 = 34, and 20 m/s or more gives
    // 42.
    const double damage = LANDING_DAMAGE + std::min(std::abs(static_cast<double>(fall_vy_)), 20.0);
    if (SceneTree* t = f.tree())
        Damage::explode(*t, f.global_position(), LANDING_RADIUS, damage, &f, LANDING_KNOCK, true, 1.0);
    // If the holder dies in its own blast, on_owner_died does the cleanup and no ordinary cooldown
    // may follow it.
    if (!f.alive) return;
    shake(0.4);
    rumble(0.5, 0.8, 0.25);
    enter_cooldown();
}

void PowerFlight::enter_cooldown() {
    free_extras();
    PowerCore::enter_cooldown();
}

void PowerFlight::on_owner_died() {
    free_extras();
    PowerCore::on_owner_died();
}

// May run several times for one flight, since power_end and enter_cooldown both call it. The weak
// pointers are reset, so a second run finds nothing to do.
void PowerFlight::free_extras() {
    if (AudioPlayer* w = wind_.get()) {
        w->stop();
        w->queue_free();
    }
    wind_.reset();
    PowerFx::free_one(trail_.get());
    trail_.reset();
}

}  // namespace zd::game
