/*
 * Runs the decoy's life from creation to pop. setup binds it to a fighter, gives it a child body
 * with the fighter's look and swaps that body's materials for glowing translucent copies. Physics
 * steps then age it, walk it along dir and turn it at walls, until its time or its hp runs out and
 * pop ends it. take_hit merely lowers hp, so a shot-down decoy pops on its next physics step.
 * popped_ marks the end and turns away later steps and hits.
 */
#include "game/combat/decoy_body.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/character.h"
#include "game/actors/character_look.h"
#include "game/actors/fighter.h"
#include "game/combat/abilities.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

using MaterialSwap = std::vector<std::pair<const Material*, std::shared_ptr<StandardMaterial>>>;

// Every mesh under `n` takes a see-through copy of its material; meshes that shared one share
// the copy.
void recolour(Node& n, const Color& glow, MaterialSwap& done) {
    if (auto* mesh = dynamic_cast<MeshInstance3D*>(&n)) {
        if (auto* orig = dynamic_cast<StandardMaterial*>(mesh->material.get())) {
            auto found =
                std::find_if(done.begin(), done.end(), [&](const auto& p) { return p.first == orig; });
            if (found == done.end()) {
                auto copy = std::make_shared<StandardMaterial>(*orig);
                copy->albedo.a = DecoyBody::ALPHA;
                copy->transparency = Transparency::Alpha;
                copy->emission_enabled = true;
                copy->emission = glow;
                copy->emission_energy = 0.6f;
                done.emplace_back(orig, std::move(copy));
                // emplace_back may move the vector's storage, so the old iterator is dead and has
                // to be taken anew.
                found = done.end() - 1;
            }
            mesh->material = found->second;
        }
    }
    for (const auto& child : n.children()) recolour(*child, glow, done);
}

}  // namespace

DecoyBody::DecoyBody() : physics::CharacterBody("DecoyBody") {}

void DecoyBody::setup(Fighter& f) {
    owner_f = &f;
    set_collision_layer(LAYER);
    set_collision_mask(MASK);
    add_to_group(Abilities::DECOYS);
    set_capsule(Fighter::RADIUS, Fighter::HEIGHT, Fighter::HEIGHT * 0.5f);
    yaw = f.face_yaw;
    dir = heading_dir(yaw);
    auto body = std::make_unique<Character>();
    body->apply_look(f.character ? f.character->look_data : default_look(), f.look_over);
    body->run_style = f.run_style;
    body->set_rotation({0.0f, yaw, 0.0f});
    character = static_cast<Character*>(add_child(std::move(body)));
    // Needs character, so it runs after add_child. It reads color once: a colour set after setup
    // does not reach the body.
    see_through();
}

void DecoyBody::see_through() {
    MaterialSwap done;
    recolour(*character, color, done);
}

void DecoyBody::physics_process(double dt) {
    if (popped_) return;
    age += dt;
    // The age is a sum of steps: reaching the duration within rounding counts.
    if (age >= duration - 1e-9 || hp <= 0.0) {
        pop();
        return;
    }
    velocity.x = dir.x * WALK;
    velocity.z = dir.z * WALK;
    // At 60 steps a second the fall gains 0.4 m/s per step and stops growing at 30 m/s.
    velocity.y = std::max(velocity.y - GRAVITY * static_cast<float>(dt), -MAX_FALL);
    move_and_slide(dt);
    if (is_on_wall()) turn_from_wall();
    if (character) {
        character->speed = WALK;
        character->grounded = is_on_floor();
    }
}

// At age 3.4 the floor is 3, odd, so yaw drops by 1.4 rad. The new dir takes effect with the next
// step's velocity, since this step has already moved.
void DecoyBody::turn_from_wall() {
    // Left in even seconds of its life, right in odd ones.
    const bool left = static_cast<long>(std::floor(age)) % 2 == 0;
    yaw += left ? TURN : -TURN;
    dir = heading_dir(yaw);
    if (character) character->set_rotation({0.0f, yaw, 0.0f});
}

bool DecoyBody::take_hit(float damage, Node* /*source*/, const glm::vec3& /*point*/) {
    if (popped_) return false;
    hp -= damage;
    if (Fx* fx = Fx::ptr()) fx->burst(global_position() + UP, color.times(2.0f), 4, 3.0, 0.14, 0.3, 0.0);
    return true;
}

void DecoyBody::pop() {
    // Set before the blast, so that a take_hit reached from it returns false.
    popped_ = true;
    const glm::vec3 at = global_position() + UP;
    // The owner may be gone by now; then the blast is skipped, but the burst and the sound still
    // play.
    Fighter* owner = owner_f.get();
    Fx* fx = Fx::ptr();
    if (explode && owner) {
        if (fx) fx->explosion(at, BLAST_RADIUS, color);
        Damage::explode(*tree(), at, BLAST_RADIUS, BLAST_DAMAGE, owner, BLAST_KNOCK, true, 1.0);
    }
    if (fx) fx->burst(at, color.times(2.0f), 20, 6.0, 0.25, 0.5, 0.0);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("decoy", at, -4.0, 0.7);
    queue_free();
}

}  // namespace zd::game
