/*
 * Drives a fast ground run whose real state is a heading, run_dir_, and a speed, run_speed_, from
 * which the fighter's horizontal velocity is rebuilt. power_begin installs the core as movement
 * override, the charge roots the holder horizontally, and burst starts the run. Each active step
 * steers or brakes, writes the velocity, reacts to contacts and then plays effects, so a collision
 * changes the speed that the effects see at once and the velocity on the next step. Ending goes
 * straight to the cooldown, with no ending phase.
 */
#include "game/combat/power_speed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/vec_math.h"
#include "game/actors/fighter.h"
#include "game/combat/power_fx.h"
#include "game/core/fx.h"
#include "game/core/rules.h"
#include "game/core/sfx.h"
#include "game/world/destructible.h"
#include "game/world/tree_body.h"

namespace zd::game {
namespace {

double toward(double v, double target, double step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// The body's heading as a horizontal unit vector.
glm::vec3 facing(float yaw) {
    return {-std::sin(yaw), 0.0f, -std::cos(yaw)};
}

// Rotates about the vertical axis in the same sense as facing: (0, 0, -1) turned by a quarter
// circle becomes (-1, 0, 0). Normalizing each time stops rounding errors from building up in
// run_dir_.
glm::vec3 turned(const glm::vec3& d, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return safe_normalize(glm::vec3(d.x * c + d.z * s, 0.0f, -d.x * s + d.z * c));
}

}  // namespace

void PowerSpeed::power_begin() {
    Fighter& f = *owner_f;
    f.power_mode = "charge_speed";
    f.set_movement_override(*this, *this);
    run_dir_ = facing(f.face_yaw);
    run_speed_ = 0.0;
    sonic_armed_ = true;
    make_aura(1.2f, 50.0, true);
    sound_at_holder("charge_up", 0.0, 1.5);
    banner("STREAK", "Charging...");
}

bool PowerSpeed::move(Fighter& f, double dt, bool in_control) {
    if (state == CoreState::charging) {
        f.velocity.x = f.velocity.z = 0.0f;
        // Gravity still applies during the charge, so a holder who starts in the air sinks, at no
        // more than 30 m/s.
        f.velocity.y = std::max(f.velocity.y - 24.0f * static_cast<float>(dt), -30.0f);
        shake(0.03 + 0.05 * state_time() / CHARGE_TIME);
        return true;
    }
    if (state == CoreState::active) {
        run(f, dt, in_control);
        return true;
    }
    return false;
}

void PowerSpeed::update_charging(double /*dt*/) {
    if (state_time() >= CHARGE_TIME) burst();
}

void PowerSpeed::burst() {
    Fighter& f = *owner_f;
    go_active();
    f.power_mode = "speed";
    free_aura();
    play_clip("burst", 0.6);
    run_speed_ = BURST_SPEED;
    sound_at_holder("speed_burst", 2.0);
    if (Fx* fx = Fx::ptr()) {
        fx->ring(raised(0.1f), color, 7.0, 0.35, true);
        fx->burst(raised(0.2f), Color(0.8f, 0.75f, 0.6f, 0.8f), 20, 8.0, 0.4, 0.5, 0.0, 90.0);
        const glm::vec3 from = raised(1.0f);
        fx->tracer(from, from - run_dir_ * 8.0f, color.times(2.0f), 0.3, 0.4);
    }
    add_ribbons(PowerFx::make_ribbons(f, {"hand_l", "hand_r", "ankle_l", "ankle_r"}, color, 0.12f, 20));
    kick_fov(25.0);
    screen_flash(color, 0.3, 0.25);
    shake(0.4);
    // Taking the larger value means a longer protection already running is not cut short.
    f.invuln_t = std::max(f.invuln_t, 0.3);
}

void PowerSpeed::run(Fighter& f, double dt, bool in_control) {
    clock_ += dt;
    const glm::vec3 wish = in_control ? f.wish_dir() : glm::vec3(0.0f);
    if (glm::length(wish) > 0.1f) {
        steer(f, wish, dt);
    } else {
        const double before = run_speed_;
        run_speed_ = toward(run_speed_, 0.0, 24.0 * dt);
        // Tests the speed before braking, and the flag limits the skid to one per stop; steer
        // clears it once the holder runs again.
        if (before > 16.0 && !skid_played_) {
            play_clip("skid", 0.6, {{"i", std::clamp(before / 34.0, 0.4, 1.0)}});
            sound_at_holder("skid", -2.0);
            skid_played_ = true;
        }
    }
    // x and z are overwritten on every step, so a change to the pace of the run has to go into
    // run_speed_.
    const glm::vec3 flat_v = run_dir_ * static_cast<float>(run_speed_);
    f.velocity.x = flat_v.x;
    f.velocity.z = flat_v.z;
    if (f.is_on_floor()) {
        // A slight downward speed keeps the runner pressed to the floor over bumps and downward
        // slopes.
        f.velocity.y = -2.0f;
        if (in_control && f.intents.in_jump) {
            // A faster run jumps higher: 10 m/s upward from a standstill, 14.2 at a run of 30.
            f.velocity.y = static_cast<float>(10.0 + 0.14 * run_speed_);
            play_clip("jump", 0.3);
        }
    } else {
        f.velocity.y = std::max(f.velocity.y - 19.0f * static_cast<float>(dt), -40.0f);
    }
    hit_obstacles(f.slide_collisions());
    run_effects(f, dt);
}

void PowerSpeed::steer(Fighter& f, const glm::vec3& wish, double dt) {
    const glm::vec3 want = safe_normalize(flat(wish));
    // The vertical part of the cross product gives the angle its sign, matching turned: heading
    // (0, 0, -1) with a wish of (-1, 0, 0) gives plus a quarter circle.
    const float cross_y = run_dir_.z * want.x - run_dir_.x * want.z;
    const float ang = std::atan2(cross_y, glm::dot(run_dir_, want));
    const double frac = std::clamp(run_speed_ / MAX_SPEED, 0.0, 1.0);
    // The turn rate falls from 9 rad/s at a standstill to 1.3 at MAX_SPEED, so half speed allows
    // 5.15, and 1.545 in the air.
    double max_turn = 9.0 + (1.3 - 9.0) * frac;
    if (!f.is_on_floor()) max_turn *= 0.3;
    const auto limit = static_cast<float>(max_turn * dt);
    run_dir_ = turned(run_dir_, std::clamp(ang, -limit, limit));
    // A wish more than about 69 degrees off the old heading pulls the speed toward 9 m/s, which in
    // turn allows a tighter turn. Smaller angles keep accelerating.
    if (std::abs(ang) > 1.2f)
        run_speed_ = toward(run_speed_, 9.0, 34.0 * dt);
    else
        run_speed_ = toward(run_speed_, MAX_SPEED * rule(RuleKey::speed), 16.0 * dt);
    skid_played_ = false;
}

void PowerSpeed::hit_obstacles(std::span<const physics::SlideCollision> contacts) {
    if (run_speed_ < OBSTACLE_SPEED || !owner_f) return;
    Fighter& runner = *owner_f;
    // A move reports a few contacts at most; the same collider may come up more than once.
    std::array<std::pair<ObjectId, int>, 8> seen{};
    std::size_t n_seen = 0;
    for (const physics::SlideCollision& c : contacts) {
        if (c.normal.y > 0.45f) continue;  // floors
        physics::Body* body = c.collider.get();
        if (!body) continue;
        // The shape is part of the key so that two trees within one body count as separate hits,
        // while repeated contacts with the same one do not slow the runner twice.
        const std::pair<ObjectId, int> key{body->id(), c.shape};
        if (std::find(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(n_seen), key) !=
            seen.begin() + static_cast<std::ptrdiff_t>(n_seen))
            continue;
        if (n_seen < seen.size()) seen[n_seen++] = key;

        if (auto* prop = dynamic_cast<Destructible*>(body); prop && run_speed_ >= SMASH_SPEED) {
            // A broken prop is passed over entirely, so its remains do not count as a wall.
            if (prop->broken()) continue;
            prop->smash(&runner);
            // Later contacts in the same step are judged by the reduced speed: 30 becomes 25.5
            // after one prop and about 21.7 after two.
            run_speed_ *= 0.85;
            shake(0.15);
            continue;
        }
        if (auto* trees = dynamic_cast<TreeBody*>(body); trees && run_speed_ >= SMASH_SPEED) {
            // When this returns false the tree is treated as an ordinary obstacle and goes on to
            // the wall test, as do props and fighters met below their own speed limits.
            if (trees->take_hit_shape(c.shape, 999.0f, &runner)) {
                run_speed_ *= 0.8;
                shake(0.2);
                continue;
            }
        }
        if (auto* victim = dynamic_cast<Fighter*>(body); victim && victim != &runner && run_speed_ >= RAM_SPEED) {
            DamageOptions opt;
            opt.dir = run_dir_;
            opt.knock = 10.0;
            opt.stun = 0.4;
            // Damage follows the speed before the ram slows it: at 30 m/s it is 27, or
            // RAM_DAMAGE_MAX if that is lower.
            victim->take_damage(std::min(0.9 * run_speed_, RAM_DAMAGE_MAX), &runner,
                                victim->global_position() + glm::vec3(0, 1, 0), opt);
            if (Sfx* sfx = Sfx::ptr()) sfx->play_at("punch", victim->global_position());
            run_speed_ *= 0.6;
            continue;
        }
        // Only a run heading within about 70 degrees of straight into the surface counts, so
        // brushing along a wall costs nothing. The return allows one wall hit per step.
        if (glm::dot(run_dir_, -c.normal) > 0.35f && run_speed_ > WALL_SPEED) {
            wall_hit(c);
            return;
        }
    }
}

void PowerSpeed::wall_hit(const physics::SlideCollision& c) {
    Fighter& f = *owner_f;
    // Must be read before the next line cuts the speed to 30 %, or a hard hit would be taken for a
    // light one.
    const bool big = run_speed_ > BIG_WALL_SPEED;
    run_speed_ *= 0.3;
    play_clip("stumble", 0.6);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("punch", c.position);
    if (Fx* fx = Fx::ptr()) {
        fx->sparks(c.position, c.normal, Color(1.0f, 0.9f, 0.5f));
        fx->burst(c.position, Color(0.8f, 0.75f, 0.65f, 0.7f), 8, 4.0, 0.3, 0.4);
    }
    if (!big) {
        shake(0.2);
        return;
    }
    // Keeps a longer stun that is already running.
    f.stun_t = std::max(f.stun_t, 0.45);
    f.velocity += c.normal * 6.0f;
    shake(0.45);
    rumble(0.6, 0.8, 0.2);
}

void PowerSpeed::run_effects(Fighter& f, double dt) {
    const double frac = std::clamp(run_speed_ / MAX_SPEED, 0.0, 1.0);
    f.fov_extra = 28.0 * frac;
    Fx* fx = Fx::ptr();
    // The generator is drawn from only when the first two tests pass, so its sequence depends on
    // speed and graphics settings.
    if (run_speed_ > 24.0 && fancy() && rng.randf() < 0.35) PowerFx::crackle(raised(1.0f), color, rng, 1.0f, 1);
    // The gap between 27 and 20 m/s stops the ring from repeating when the speed wavers around one
    // limit; it plays again only after a real slowdown.
    if (sonic_armed_ && run_speed_ > 27.0) {
        sonic_armed_ = false;
        if (fx) fx->ring(raised(1.0f), color, 5.0, 0.4, false);
        sound_at_holder("whoosh", 0.0, 1.4);
    } else if (run_speed_ < 20.0) {
        sonic_armed_ = true;
    }
    if (run_speed_ > 5.0) {
        step_t_ -= dt;
        if (step_t_ <= 0.0) {
            step_t_ = 0.11;
            sound_at_holder("footstep", -10.0, 1.5 + 0.6 * frac);
        }
        dust_t_ -= dt;
        // The timer also runs down in the air, so a runner landing after a jump kicks up dust
        // straight away.
        if (f.is_on_floor() && dust_t_ <= 0.0) {
            dust_t_ = 0.05;
            if (fx) fx->burst(raised(0.1f), Color(0.75f, 0.7f, 0.6f, 0.6f), 2, 1.8, 0.28, 0.35, 0.0, 60.0);
        }
        if (fx) {
            const auto speed = static_cast<float>(run_speed_);
            const glm::vec3 a = raised(1.0f);
            fx->tracer(a, a - run_dir_ * (0.3f + 0.1f * speed), color.times(1.6f), 0.14 + 0.1 * frac, 0.22);
            const glm::vec3 right(-run_dir_.z, 0.0f, run_dir_.x);
            const glm::vec3 b = raised(0.4f) + right * 0.25f;
            fx->tracer(b, b - run_dir_ * (0.2f + 0.08f * speed), Color(1, 1, 1, 1).times(1.4f), 0.06, 0.15);
        }
    }
    if (run_speed_ > 20.0) shake(0.015);
}

void PowerSpeed::power_end() {
    Fighter& f = *owner_f;
    // The state has to be read before enter_cooldown below. Only an active run leaves a slide,
    // capped at 14 m/s; a power ended while charging leaves the velocity as it is.
    if (state == CoreState::active && run_speed_ > 10.0) {
        play_clip("skid", 0.6, {{"i", 1.0}});
        sound_at_holder("skid", 0.0);
        const glm::vec3 v = run_dir_ * static_cast<float>(std::min(run_speed_, 14.0));
        f.velocity.x = v.x;
        f.velocity.z = v.z;
    }
    free_aura();
    f.fov_extra = 0.0;
    enter_cooldown();
}

void PowerSpeed::on_owner_died() {
    // The override is cleared only if it is still this core, so one installed by something else
    // survives.
    if (owner_f && owner_f->movement_override() == static_cast<MovementOverride*>(this))
        owner_f->clear_movement_override();
    PowerCore::on_owner_died();
}

}  // namespace zd::game
