// The utility abilities: scan, decoy and loot magnet.
#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "game/actors/fighter.h"
#include "game/combat/ability_kinds.h"
#include "game/combat/damage.h"
#include "game/combat/decoy_body.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/world/loot.h"
#include "game/world/match.h"

namespace zd::game {
// ---- Scan ----

bool Abilities::Scan::use() {
    Fighter& f = *owner_f;
    // Each level above the first adds 30 % of the base reach: 70 m becomes 112 m at level 3.
    const double r = radius();
    // Simulated seconds, like every reveal: the HUD and the minimap compare it with the step clock.
    const double until = tree()->sim_time() + stat("duration", 5.0);
    last_revealed = 0;
    for (Fighter* other : Damage::fighters()) {
        if (other == &f || !other->alive) continue;
        if (glm::length(other->global_position() - f.global_position()) > r) continue;
        // A longer reveal from another source is kept; this scan can extend it but not cut it
        // short.
        other->revealed_until = std::max(other->revealed_until, until);
        ++last_revealed;
    }
    play_clip("cast", 0.7, open(0.8));
    sound_at_owner("scan");
    Fx* fx = Fx::ptr();
    // The reveals are already done, so missing effects cost nothing but the show.
    if (!fx) return true;
    const glm::vec3 at = f.global_position() + UP * 0.2f;
    fx->ring(at, color, 0.3 * r, 0.9, true, 1.5);
    fx->ring(at, color, 0.6 * r, 1.3, true, 1.5);
    if (for_local_player()) {
        fx->flash(color, 0.2, 0.4);
        fx->show_banner("SCAN", std::to_string(last_revealed) + " enemies detected", color);
    }
    return true;
}

// ---- Decoy ----

bool Abilities::Decoy::use() {
    Fighter& f = *owner_f;
    Node* beside = f.parent();
    // The decoy becomes a sibling of its owner, so it does not move along with the fighter.
    // Without a parent there is nowhere to put it and the use is refused.
    if (!beside) return false;
    auto made = std::make_unique<DecoyBody>();
    made->duration = stat("duration", 7.0);
    made->explode = level >= 3;
    made->color = color;
    made->set_position(f.global_position() + heading_dir(f.face_yaw) * AHEAD);
    auto* decoy = static_cast<DecoyBody*>(beside->add_child(std::move(made)));
    // The set-up runs after the decoy has joined the tree and has its duration, colour and
    // position.
    decoy->setup(f);
    play_clip("cast", 0.4, open(0.4));
    sound_at_owner("decoy");
    if (Fx* fx = Fx::ptr()) fx->burst(decoy->global_position() + UP, tint(2.0f), 16, 5.0, 0.2, 0.4, 0.0);
    return true;
}

// ---- Magnet ----

bool Abilities::Magnet::use() {
    Fighter& f = *owner_f;
    const glm::vec3 at = f.global_position();
    last_pulled = 0;
    // Without a running match or its loot the count stays 0, yet the use still succeeds and costs
    // its cooldown.
    if (Match* match = Match::running(); match && match->loot)
        last_pulled = match->loot->magnet(at, static_cast<float>(radius()), at);
    play_clip("cast", 0.5, open(0.6));
    // The ring shows the base reach, whatever the level.
    if (Fx* fx = Fx::ptr()) fx->ring(at + UP * 0.2f, color, 0.3 * stat("radius", 30.0), 0.6);
    // This is the scan's sound, played 6 dB quieter and at 1.4 times the pitch to set the two
    // apart.
    sound_at_owner("scan", -6.0, 1.4);
    return true;
}

}  // namespace zd::game
