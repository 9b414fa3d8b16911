// The mobility abilities: dash, blink and grapple.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/combat/ability_kinds.h"
#include "game/combat/damage.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
// ---- Dash ----

bool Abilities::Dash::use() {
    Fighter& f = *owner_f;
    const glm::vec3 wish = f.wish_dir();
    // With almost no move input there is no direction to normalise, so the dash goes the way the
    // body faces.
    dir = glm::length(wish) < 0.1f ? heading_dir(f.face_yaw) : glm::normalize(wish);
    active = true;
    time_left = TIME;
    // The list holds who was hit during one dash; emptying it lets the next dash hit the same
    // fighters again.
    hit_.clear();
    // The larger value wins, so a dash cannot shorten a longer protection that is already running.
    // The 0.3 s outlast the 0.2 s burst by 0.1 s.
    f.invuln_t = std::max(f.invuln_t, INVULN);
    play_clip("dash", 0.3);
    sound_at_owner("dash");
    if (Fx* fx = Fx::ptr()) {
        const glm::vec3 at = f.global_position();
        fx->ring(at + UP * 0.1f, color, 2.4, 0.3);
        fx->burst(at + UP * 0.8f, tint(1.5f), 10, 4.0, 0.2, 0.3, 0.0, 40.0, -dir);
        if (for_local_player()) fx->kick_fov(8.0);
    }
    return true;
}

void Abilities::Dash::step(double dt) {
    if (!active) return;
    Fighter& f = *owner_f;
    // The speed is what covers the distance in the burst time: 9 m in 0.2 s is 45 m/s.
    const auto speed = static_cast<float>(stat("dist", 9.0) / TIME);
    // The horizontal velocity is overwritten on every step of the burst, while y is left alone so
    // that a jump or fall carries on through the dash.
    f.velocity.x = dir.x * speed;
    f.velocity.z = dir.z * speed;
    if (Fx* fx = Fx::ptr()) {
        const glm::vec3 from = f.global_position() + UP;
        fx->tracer(from, from - dir * 2.0f, tint(1.5f), 0.15, 0.2);
    }
    // The trail is tested before the time runs down, so the last step of the burst can hit too.
    if (level >= 3) trail_hits();
    time_left -= dt;
    if (time_left <= 1e-9) active = false;
}

void Abilities::Dash::trail_hits() {
    Fighter& f = *owner_f;
    for (Fighter* other : Damage::fighters()) {
        if (other == &f || !other->alive) continue;
        if (glm::length(other->global_position() - f.global_position()) > TRAIL_REACH) continue;
        // A fighter can stay within reach for several steps. Its id is stored before the damage is
        // dealt, so later steps of the same dash skip it.
        if (std::find(hit_.begin(), hit_.end(), other->id()) != hit_.end()) continue;
        hit_.push_back(other->id());
        DamageOptions opt;
        opt.dir = dir;
        opt.knock = TRAIL_KNOCK;
        other->take_damage(TRAIL_DAMAGE, &f, other->global_position() + UP, opt);
    }
}

// ---- Blink ----

bool Abilities::Blink::use() {
    Fighter& f = *owner_f;
    const glm::vec3 start = f.global_position() + UP * LIFT;
    glm::vec3 d = f.aim_dir();
    // The limit applies before the vector is normalised again, so the final slope can be steeper
    // than the limit: a y of 0.9 is cut to 0.6 and ends near 0.81.
    d.y = std::clamp(d.y, -0.3f, 0.6f);
    d = safe_normalize(d);
    if (glm::length(d) < 0.5f) return false;
    const auto dist = static_cast<float>(stat("dist", 16.0));
    glm::vec3 target = start + d * dist;
    // A wall 10 m away puts the target at 9.3 m; one at 2.9 m fails the blink.
    if (const physics::RayHit wall = f.ray(start, target, Damage::WORLD_MASK)) {
        if (glm::length(wall.position - start) < NEAREST_WALL) return false;
        target = wall.position - d * WALL_GAP;
    }
    // The target may hang in the air or lie inside a slope, so a ray from 3 m above it to 40 m
    // below finds the floor to stand on. A deeper drop fails the blink. Every refusal comes before
    // the fighter is changed.
    const physics::RayHit ground =
        f.ray(target + UP * GROUND_ABOVE, target - UP * GROUND_BELOW, Damage::WORLD_MASK);
    if (!ground) return false;
    const glm::vec3 landing = ground.position;

    burst_at(f.global_position());
    f.set_global_position(landing);
    // Some horizontal speed carries over, 30 % of it, and the vertical speed is dropped so that a
    // fall does not continue from the landing point.
    f.velocity = glm::vec3(f.velocity.x * 0.3f, 0.0f, f.velocity.z * 0.3f);
    f.invuln_t = std::max(f.invuln_t, INVULN);
    burst_at(landing);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("blink", landing);
    if (level >= 3) shockwave(landing);
    play_clip("burst", 0.4);
    if (Fx* fx = Fx::ptr(); fx && for_local_player()) {
        fx->flash(color, 0.25, 0.2);
        fx->kick_fov(10.0);
    }
    return true;
}

void Abilities::Blink::burst_at(const glm::vec3& feet) const {
    Fx* fx = Fx::ptr();
    if (!fx) return;
    fx->burst(feet + UP, tint(2.0f), 20, 6.0, 0.25, 0.4, 0.0);
    fx->ring(feet + UP * 0.1f, color, 2.5, 0.35);
}

void Abilities::Blink::shockwave(const glm::vec3& at) const {
    if (Fx* fx = Fx::ptr()) fx->ring(at + UP * 0.2f, color, 5.0, 0.4);
    // Props, built pieces and trees take nothing from it.
    Damage::explode(*tree(), at + UP * 0.5f, 4.5, 14.0, owner_f, 10.0, true, 0.0);
}

// ---- Grapple ----

bool Abilities::Grapple::use() {
    Fighter& f = *owner_f;
    const glm::vec3 eye = f.eye_pos();
    const physics::RayHit hit =
        f.ray(eye, eye + f.aim_dir_from(eye) * static_cast<float>(stat("range", 60.0)), Damage::WORLD_MASK);
    if (!hit) {
        refuse_sound();
        return false;
    }
    hook = hit.position;
    time_left = PULL_TIME;
    active = true;
    // From here the pull lives in move(), which also counts time_left down; this kind has no
    // step() of its own.
    f.set_movement_override(*this, *this);
    play_clip("cast", 0.4, open(0.4));
    sound_at_owner("grapple_fire");
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("grapple_hit", hook);
    if (Fx* fx = Fx::ptr()) fx->sparks(hook, hit.normal, color);
    return true;
}

bool Abilities::Grapple::move(Fighter& f, double dt, bool /*in_control*/) {
    // If the pull was switched off elsewhere, the override is handed back and the velocity is left
    // untouched.
    if (!active) {
        release(f);
        return false;
    }
    time_left -= dt;
    const glm::vec3 from = f.global_position() + UP;
    const glm::vec3 want = safe_normalize(hook - from) * static_cast<float>(pull_speed());
    // The velocity closes a share of the gap that depends on dt, about 12.5 % in a step of 1/60 s,
    // so the curve is the same at any step length. At level 3 the wanted speed is 38 × 1.5 = 57
    // m/s.
    f.velocity += (want - f.velocity) * static_cast<float>(1.0 - std::exp(-PULL_RATE * dt));
    if (Fx* fx = Fx::ptr()) {
        const Node3D* hand = f.character ? f.character->joint("hand_l") : nullptr;
        // The hand joint is used as the rope's start when the tree is drawn; otherwise the line
        // starts 1 m above the fighter's position.
        const bool posed = hand && hand->is_inside_tree() && hand->tree()->drawn();
        fx->tracer(posed ? hand->global_position() : from, hook, tint(1.5f), 0.03, 0.05);
    }
    const bool arrived = glm::length(hook - from) < ARRIVE;
    // Of the 1.4 s, the first 0.2 s ignore jump, so a jump held while firing the hook does not end
    // the pull at once.
    const bool let_go = f.intents.in_jump && time_left < JUMP_RELEASE;
    if (arrived || time_left <= 0.0 || let_go) {
        active = false;
        release(f);
        f.velocity *= KEEP_SPEED;
    }
    return true;
}

void Abilities::Grapple::release(Fighter& f) {
    // Another override may have taken over since, and that one must stay in place.
    if (f.movement_override() == this) f.clear_movement_override();
}

void Abilities::Grapple::on_owner_died() {
    // The base call clears the active flag first, then the movement is given back at once without
    // waiting for another move().
    Ability::on_owner_died();
    if (owner_f) release(*owner_f);
}

}  // namespace zd::game
