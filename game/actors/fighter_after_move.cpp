// After the body's move: ground contact, swimming, the island's edge, the rescue
// from below the world, footsteps and the lava floor.
#include <algorithm>
#include <cmath>

#include "engine/physics/body.h"
#include "game/actors/fighter.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/world/terrain.h"
#include "game/world/world_data.h"

namespace zd::game {
namespace {

// Settles what a finished move means for the fighter. after_move reads the floor contact and
// reports a landing, lets swim correct the vertical speed, pulls the position back inside the play
// radius and lifts a fighter that fell too deep. Footsteps and lava come last and reuse the floor
// contact read at the start. Between steps, was_on_floor_, fall_speed_ and the effect timers carry
// the state.
const Color SWIM_SPLASH{0.8f, 0.92f, 1.0f, 0.8f};
const Color LAVA{1.0f, 0.45f, 0.1f};

}  // namespace

void Fighter::after_move(double dt) {
    const bool on_floor = is_on_floor();
    on_terrain = false;
    if (on_floor) {
        const Terrain* t = terrain();
        const ObjectId ground = t && t->body ? t->body->id() : 0;
        if (ground != 0)
            for (const physics::SlideCollision& c : slide_collisions())
                if (c.normal.y > 0.5f && c.collider.id() == ground) {
                    on_terrain = true;
                    break;
                }
    }
    if (phase == Phase::GROUND) {
        // fall_speed_ still holds the speed of an earlier airborne step, so on_landed must run
        // before the next line overwrites it.
        if (on_floor && !was_on_floor_) on_landed(fall_speed_);
        fall_speed_ = on_floor ? fall_speed_ * 0.5 : velocity.y;
    }
    was_on_floor_ = on_floor;
    swim(dt);

    glm::vec3 p = global_position();
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    if (r > WorldData::PLAY_RADIUS) {
        const float k = WorldData::PLAY_RADIUS / r;
        p.x *= k;
        p.z *= k;
        set_global_position(p);
        velocity.x *= 0.2f;
        velocity.z *= 0.2f;
    }
    if (p.y < RESCUE_DEPTH) rescue_from_below();

    if (on_floor && phase == Phase::GROUND) footsteps(dt, std::hypot(velocity.x, velocity.z));
    if (flag(RuleKey::floor_lava) && on_terrain && phase == Phase::GROUND) lava_floor(dt);
}

void Fighter::rescue_from_below() {
    glm::vec3 p = global_position();
    const Terrain* t = terrain();
    const float ground = t ? t->height_at(p.x, p.z) : 0.0f;
    // Ground at 10 m gives 30, ground at 35 m gives 37.
    p.y = std::max(ground + RESCUE_CLEARANCE, RESCUE_MIN_HEIGHT);
    set_global_position(p);
    reset_interpolation();
    velocity = glm::vec3(0.0f);
}

void Fighter::swim(double dt) {
    if (phase != Phase::GROUND || on_bus) {
        swimming = false;
        return;
    }
    const Terrain* t = terrain();
    if (!t) return;
    const glm::vec3 p = global_position();
    const float level = t->water_level_at(p.x, p.z);
    const float depth = level - p.y;
    // Two thresholds prevent flicker at the surface: swimming starts below 1.3 m and ends at 1.0
    // m, with the 1.2 m float depth between them.
    swimming = swimming ? depth > 1.0f : depth > 1.3f;
    if (!swimming) return;
    const float target = level - 1.2f;
    // At depth 1.4 the lift is 0.2 × 5 = 1 m/s; at depth 2 it would be 4 and is capped at 3. The
    // jump follows the cap, so it can exceed it.
    velocity.y = std::min(std::max(velocity.y, (target - p.y) * 5.0f), 3.0f);
    if (intents.in_jump) velocity.y = std::max(velocity.y, 4.5f);
    fall_speed_ = 0.0;

    swim_fx_ -= dt;
    if (swim_fx_ > 0.0 || std::hypot(velocity.x, velocity.z) <= 1.5f) return;
    swim_fx_ = 0.35;
    if (Fx* fx = Fx::ptr()) fx->burst(glm::vec3(p.x, level, p.z), SWIM_SPLASH, 5, 2.5, 0.15, 0.4, 0.0, 60.0);
    if (is_player)
        if (Sfx* sfx = Sfx::ptr()) sfx->play_at("footstep", p, -10.0, 0.5);
}

void Fighter::footsteps(double dt, float speed) {
    if (speed <= 1.0f) return;
    // Distance, not time, sets the rhythm: one step per 1 / 0.45, about 2.2 m.
    footstep_ += dt * speed * 0.45;
    if (footstep_ <= 1.0) return;
    footstep_ = 0.0;
    // Drawn before the check for sound, so looks_rng_ advances alike with or without it.
    const double pitch = looks_rng_.range(0.85, 1.15);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("footstep", global_position(), is_player ? -10.0 : -14.0, pitch);
}

void Fighter::lava_floor(double dt) {
    burn_t_ -= dt;
    if (burn_t_ > 0.0) return;
    burn_t_ = 0.3;
    DamageOptions opt;
    opt.silent = opt.lava = true;
    take_damage(6.0, nullptr, global_position(), opt);
    if (Fx* fx = Fx::ptr()) fx->burst(global_position(), LAVA, 4, 2.0, 0.2, 0.4, 3.0);
}

}  // namespace zd::game
