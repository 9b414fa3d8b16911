// A pet's traits, run while its owner lives: pulling ammo and wood in, sonar, the rear guard,
// fire breath and finding chests. The trait timer counts only the owner's living time.
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/scene_tree.h"
#include "engine/render/particles3d.h"
#include "game/actors/fighter.h"
#include "game/actors/pet.h"
#include "game/combat/damage.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/match.h"

namespace zd::game {

void Pet::trait_step(Fighter& o, double dt) {
    // Returning before the timer advances means a death pauses the wait and does not restart it.
    if (trait_id.empty() || !o.alive) return;
    trait_t_ += dt;
    if (trait_id == "fetch")
        fetch(o, dt);
    else if (trait_id == "sonar")
        sonar(o);
    else if (trait_id == "rear_guard")
        rear_guard(o);
    else if (trait_id == "firebreath")
        fire_breath(o);
    else if (trait_id == "chest_finder")
        chest_finder(o);
}

// Works on every step without consulting the timer. The range is a squared distance, 42 being
// about 6.5 m from the owner, while items are drawn to a point 0.3 m above the owner's origin.
void Pet::fetch(Fighter& o, double dt) {
    const Match* m = Match::running();
    if (!m || !m->loot) return;
    const glm::vec3 to = o.global_position() + glm::vec3(0, 0.3f, 0);
    const float step = FETCH_SPEED * static_cast<float>(dt);
    for (const Weak<LootItem>& handle : m->loot->items()) {
        LootItem* item = handle.get();
        if (!item || item->picked || !item->auto_pickup()) continue;
        const glm::vec3 at = item->global_position();
        const glm::vec3 d = o.global_position() - at;
        if (glm::dot(d, d) >= FETCH_RANGE_SQ) continue;
        const glm::vec3 left = to - at;
        const float len = glm::length(left);
        // An item within one step lands exactly on the goal, which prevents overshoot and also
        // keeps a zero length out of the division. At 60 steps a second a step is about 0.13 m.
        item->set_global_position(len <= step ? to : at + left / len * step);
    }
}

void Pet::sonar(Fighter& o) {
    if (!due(SONAR_EVERY)) return;
    // The wait restarts even if the scan finds nobody, unlike the rear guard and fire breath,
    // which restart only on a hit.
    trait_t_ = 0.0;
    const double now = tree() ? tree()->sim_time() : 0.0;
    int n = 0;
    for (Fighter* f : Damage::fighters()) {
        if (!f || !o.is_hostile_to(*f) ||
            glm::length(f->global_position() - o.global_position()) >= SONAR_RANGE)
            continue;
        // Taking the maximum keeps a longer reveal already running from being cut short.
        f->revealed_until = std::max(f->revealed_until, now + REVEAL_TIME);
        ++n;
    }
    const glm::vec3 at = global_position();
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("scan", at, -4.0);
    Fx* fx = Fx::ptr();
    if (!fx) return;
    fx->ring(at, color, 12.0, 0.8);
    if (o.is_player && n > 0) fx->show_banner("BUDDY BOT", fmt::format("{} enemies nearby", n), color);
}

void Pet::rear_guard(Fighter& o) {
    if (!o.is_player || !due(REAR_GUARD_EVERY)) return;
    const glm::vec3 forward(-std::sin(o.face_yaw), 0.0f, -std::cos(o.face_yaw));
    for (const Fighter* f : Damage::fighters()) {
        if (!f || !o.is_hostile_to(*f)) continue;
        const glm::vec3 d = f->global_position() - o.global_position();
        const float dist = glm::length(d);
        // The distance is tested first, so a zero length never reaches the division. A dot product
        // below -0.3 means more than about 107 degrees away from where the owner faces.
        if (dist >= REAR_GUARD_RANGE || dist <= 0.0f || glm::dot(d / dist, forward) >= -0.3f) continue;
        // Without a find the timer stays due, so an enemy who turns up later is reported on that
        // very step.
        trait_t_ = 0.0;
        if (Sfx* sfx = Sfx::ptr()) sfx->play("lock_beep", -4.0, 1.4);
        if (Fx* fx = Fx::ptr()) fx->show_banner("HOOT!", "Enemy behind you", color);
        return;
    }
}

void Pet::fire_breath(Fighter& o) {
    if (!due(FIRE_EVERY)) return;
    const glm::vec3 here = global_position();
    Fighter* target = nullptr;
    // Starting at the range with a strict comparison finds the nearest hostile and applies the
    // limit in one pass; one at exactly 12 m is ignored.
    float best = FIRE_RANGE;
    for (Fighter* f : Damage::fighters()) {
        if (!f || !o.is_hostile_to(*f)) continue;
        const float d = glm::length(f->global_position() - here);
        if (d < best) {
            best = d;
            target = f;
        }
    }
    if (!target) return;
    trait_t_ = 0.0;
    const glm::vec3 from = here + glm::vec3(0, 0.9f, 0);
    const glm::vec3 to = target->global_position() + glm::vec3(0, 1, 0);
    if (Fx* fx = Fx::ptr()) {
        fx->tracer(from, to, Color(1.0f, 0.55f, 0.2f).times(2.0f), 0.12, 0.25);
        fx->burst(to, Color(1.0f, 0.5f, 0.15f).times(2.0f), 6, 3.0, 0.14, 0.3);
    }
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("dash", from, -8.0, 1.6);
    DamageOptions opt;
    opt.silent = true;
    target->take_damage(FIRE_DAMAGE, &o, to, opt);
    if (emitter_ && tree()) {
        emitter_->emitting = true;
        Particles3D* e = emitter_;
        // The 0.3 s is shorter than the 1.4 s between breaths, so one burst ends before the next
        // begins.
        tree()->after(e, 0.3, [e] { e->emitting = false; });
    }
}

Chest* Pet::marked_chest() const {
    return marked_chest_.get();
}

void Pet::chest_finder(Fighter& o) {
    const Chest* marked = marked_chest_.get();
    // An empty handle counts as lost, so while nothing is marked the search skips the wait and
    // runs each step.
    const bool lost = !marked || marked->opened || marked->is_queued_for_deletion();
    if (!lost && !due(CHEST_FINDER_EVERY)) return;
    trait_t_ = 0.0;
    // The infinite range lets the search cover any distance, measured from the owner and not from
    // the pet.
    marked_chest_ = tree() ? nearest_unopened_chest(*tree(), o.global_position(),
                                                    std::numeric_limits<float>::infinity())
                           : nullptr;
}

}  // namespace zd::game
