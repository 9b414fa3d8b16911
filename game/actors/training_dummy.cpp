/*
 * Runs a target that walks by filling the same intents a driven fighter uses and leaving the
 * movement to `Fighter::tick`. `die` takes it out of collision and starts a countdown, `tick` runs
 * that down instead of the normal step, and `revive` undoes what `die` set. `home`, taken on
 * joining the tree, anchors both the patrol and the revival.
 */
#include "game/actors/training_dummy.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {

TrainingDummy::TrainingDummy(std::uint64_t seed) : Fighter("TrainingDummy") {
    display_name = "Dummy";
    Pcg32 rng(seed, 5);
    t = rng.range(0.0, 10.0);
}

void TrainingDummy::enter_tree() {
    Fighter::enter_tree();
    // Set after the base class has joined, so these values stand over any health it gave.
    max_hp = hp = MAX_HP;
    home = global_position();
}

void TrainingDummy::tick(double dt) {
    if (!alive) {
        respawn_left -= dt;
        update_dead(dt);
        if (respawn_left <= 1e-9) revive();  // whole steps count 3 s down exactly
        return;
    }
    t += dt;
    intents.in_move = glm::vec2(0.0f);
    intents.in_fire = false;
    if (walk) {
        // It chases a moving spot: home.x + 12·sin(0.5·t), a round of about 12.6 s.
        const glm::vec3 spot =
            home + glm::vec3(PATROL * static_cast<float>(std::sin(PATROL_RATE * t)), 0.0f, 0.0f);
        const glm::vec3 d = flat(spot - global_position());
        // Within a metre of the spot it stands still, which keeps it from turning back and forth
        // on top of it.
        if (glm::length(d) > 1.0f) {
            intents.aim_yaw = std::atan2(-d.x, -d.z);
            intents.in_move = {0.0f, 1.0f};
        }
    }
    if (tree() && tree()->sim_time() - last_damage_time > REGEN_DELAY) hp = std::min(max_hp, hp + REGEN * dt);
    Fighter::tick(dt);
}

void TrainingDummy::die(Fighter* killer) {
    // A second kill while it is down neither restarts the countdown nor reaches the feed again.
    if (!alive) return;
    alive = false;
    set_body_mode("dead");
    set_collision_layer(0);
    respawn_left = REVIVE_DELAY;
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("die", global_position());
    Fx* fx = Fx::ptr();
    if (!fx) return;
    fx->burst(global_position() + glm::vec3(0, 1, 0), Color(1, 1, 1, 0.9f), 14, 5.0, 0.3, 0.6, -4.0);
    if (killer)
        fx->kill_feed.emit(fmt::format("{} destroyed {}", killer->display_name, display_name),
                           Color(1.0f, 0.85f, 0.4f));
}

void TrainingDummy::revive() {
    alive = true;
    hp = max_hp;
    shield = 0.0;
    set_global_position(home);
    // Without this the drawn body would slide from where it fell to its home, since drawing blends
    // the last two steps.
    reset_interpolation();
    velocity = glm::vec3(0.0f);
    set_collision_layer(LAYER);
    set_body_mode("");
}

}  // namespace zd::game
