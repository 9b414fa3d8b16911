/*
 * Turns hits, blasts and melee swings into calls on whatever was struck. hit_collider sorts one
 * known collider by type, while explode and melee_cone search the fighter list themselves and test
 * distance, and sight or angle. Since taking damage can change the world in mid-loop, both
 * searches walk snapshots of weak handles and check each again when its turn comes. Bad input,
 * such as a center that is not finite, yields an empty result.
 */
#include "game/combat/damage.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/scene_tree.h"
#include "engine/physics/world.h"
#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/combat/hit_rules.h"
#include "game/core/game.h"
#include "game/world/match.h"
#include "game/world/tree_body.h"

namespace zd::game {
namespace {

// The sight test starts this far toward its target, off the surface the blast sits on.
constexpr float SIGHT_LIFT = 0.05f;

glm::vec3 chest(const Fighter& f) {
    return f.global_position() + glm::vec3(0.0f, static_cast<float>(CHEST_HEIGHT), 0.0f);
}

glm::vec3 hit_point(const Fighter& f) {
    return f.global_position() + glm::vec3(0.0f, static_cast<float>(HIT_POINT_HEIGHT), 0.0f);
}

// Copies the list into weak handles: the copy stays valid if the source list changes during the
// walk, and an object destroyed meanwhile reads as null instead of dangling.
template <class T>
std::vector<Weak<T>> snapshot(const std::vector<T*>& list) {
    std::vector<Weak<T>> out;
    out.reserve(list.size());
    for (T* item : list) out.emplace_back(item);
    return out;
}

std::vector<Weak<Node>> group_snapshot(SceneTree& tree, const char* group) {
    return snapshot(tree.group(group));
}

// Deals the full damage to everything in reach, with no falloff, measuring to each node's origin
// rather than its surface.
void hit_props(SceneTree& tree, const char* group, const glm::vec3& center, double reach, double damage,
               Node* source) {
    for (const Weak<Node>& handle : group_snapshot(tree, group)) {
        Node* node = handle.get();
        // An earlier hit in this same walk may have destroyed this node or queued it for deletion.
        if (!node || node->is_queued_for_deletion()) continue;
        auto* target = dynamic_cast<PropTarget*>(node);
        auto* spatial = dynamic_cast<Node3D*>(node);
        if (!target || !spatial || target->broken()) continue;
        if (glm::length(spatial->global_position() - center) <= reach)
            target->take_hit(damage, source, center);
    }
}

}  // namespace

// The running match wins over the preview's fighters. With no game at all, a static empty list
// gives the returned reference something lasting to point to.
const std::vector<Fighter*>& Damage::fighters() {
    static const std::vector<Fighter*> none;
    Game* game = Game::ptr();
    if (!game) return none;
    if (game->match_ctx) return game->match_ctx->fighters;
    return game->demo_fighters;
}

// Tries fighter, then trees, then prop target. Whatever fits none of them, or does not count the
// hit, is reported as world with nothing dealt.
HitInfo Damage::hit_collider(physics::Body* collider, int shape, double damage, Node* source,
                             const glm::vec3& point, const glm::vec3& /*normal*/, const HitOptions& opt) {
    HitInfo info;
    if (!collider) return info;
    if (auto* f = dynamic_cast<Fighter*>(collider)) {
        // Attackers cannot hit themselves this way; explode does not go through here and can hurt
        // its source.
        if (f == source) return info;
        const bool head = f->is_head_point(point);
        DamageOptions d;
        d.head = head;
        d.dir = opt.dir;
        d.knock = opt.knock;
        const DamageResult r = f->take_damage(head ? damage * HEADSHOT_MULT : damage, source, point, d);
        return {HitType::fighter, r.dealt, r.killed, r.head};
    }
    if (auto* trees = dynamic_cast<TreeBody*>(collider)) {
        // Without a prop_mult, a hit of 30 gives trees 0 and a prop target 30. The tree is still
        // called with 0, and its answer decides between tree and world.
        const bool counted =
            trees->take_hit_shape(shape, static_cast<float>(damage * opt.prop_mult.value_or(0.0)), source);
        info.type = counted ? HitType::tree : HitType::world;
        return info;
    }
    if (auto* target = dynamic_cast<PropTarget*>(collider))
        if (target->take_hit(static_cast<float>(damage * opt.prop_mult.value_or(1.0)), source, point))
            info.type = HitType::prop;
    return info;
}

bool Damage::sight_blocked(SceneTree& tree, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 span = to - from;
    const float length = glm::length(span);
    // Written as a negated test so that a NaN length also returns here; points this close count as
    // in plain sight, and the division below never sees zero.
    if (!(length > SIGHT_LIFT)) return false;
    const glm::vec3 start = from + span / length * SIGHT_LIFT;
    physics::Query q;
    // Only the world blocks sight, so a fighter standing in between does not shield another.
    q.mask = WORLD_MASK;
    return physics::World::of(tree).ray(start, to, q).hit;
}

std::vector<Fighter*> Damage::explode(SceneTree& tree, const glm::vec3& center, double radius, double damage,
                                      Node* source, double knock, bool falloff, double prop_mult) {
    std::vector<Fighter*> reached;
    if (!finite_point(center) || !std::isfinite(radius) || !std::isfinite(damage)) return reached;
    const Game* game = Game::ptr();
    // The rule scales the radius only, before any distance is tested: a 5 m blast under a rule of
    // 2 reaches 10 m for fighters and props, at unchanged damage.
    radius *= game ? game->rule(RuleKey::explosion) : 1.0;
    if (!(radius > 0.0)) return reached;
    // Fighters, props, built pieces and trees as they were when the blast began: a fighter or a
    // barrel it breaks may blast again inside this one.
    for (const Weak<Fighter>& handle : snapshot(fighters())) {
        Fighter* f = handle.get();
        if (!f || !f->alive) continue;
        const glm::vec3 c = chest(*f);
        const double d = glm::length(c - center);
        if (d > radius) continue;
        const bool self = f == source;
        // The source skips the sight test and counts as seen by its own blast.
        const bool seen = self || !sight_blocked(tree, center, c);
        const BlastShare share = blast_share(d, radius, damage, knock, falloff, seen, self);
        DamageOptions opt;
        // A blast right at the chest has no direction to push in, so it passes zero instead of
        // dividing by almost nothing.
        opt.dir = d > 1e-6 ? (c - center) / static_cast<float>(d) : glm::vec3(0.0f);
        opt.knock = share.knock;
        opt.explosion = true;
        f->take_damage(share.amount, source, hit_point(*f), opt);
        // Lists each living fighter within the radius, including those behind cover; cover only
        // enters through the share computed above.
        reached.push_back(f);
    }
    hit_props(tree, "destructible", center, radius, damage * prop_mult, source);
    hit_props(tree, "built", center, radius + BUILT_REACH_EXTRA, damage * prop_mult, source);
    // Trees fall only to blasts with a prop_mult above 1: the default of 3 fells them, a value of
    // exactly 1 does not.
    if (prop_mult > 1.0)
        for (const Weak<Node>& handle : group_snapshot(tree, "tree_body"))
            if (auto* trees = dynamic_cast<TreeBody*>(handle.get()))
                trees->destroy_in_radius(center, static_cast<float>(radius * TREE_FELL_SHARE), source);
    return reached;
}

std::vector<Fighter*> Damage::melee_cone(const glm::vec3& origin, const glm::vec3& dir, double reach,
                                         double half_angle_deg, double damage, Fighter* source, double knock,
                                         double stun) {
    std::vector<Fighter*> hit;
    if (!finite_point(origin) || !usable_dir(dir)) return hit;
    const glm::vec3 aim = glm::normalize(dir);
    // Comparing cosines saves an arccosine per fighter. A half angle of 60 degrees gives 0.5, so a
    // chest 1 m ahead and 1 m aside (0.707) is hit; at 30 degrees the limit is 0.866 and it is
    // missed.
    const double limit = std::cos(half_angle_deg * std::numbers::pi / 180.0);
    for (const Weak<Fighter>& handle : snapshot(fighters())) {
        Fighter* f = handle.get();
        if (!f || f == source || !f->alive) continue;
        const glm::vec3 to = chest(*f) - origin;
        const double d = glm::length(to);
        // Closer than 1 cm there is no usable direction to divide out, so such a target is passed
        // over.
        if (d > reach || d < 0.01) continue;
        if (glm::dot(to / static_cast<float>(d), aim) < limit) continue;
        DamageOptions opt;
        // Pushes along the swing, not away from the attacker, so everyone hit is thrown the same
        // way.
        opt.dir = aim;
        opt.knock = knock;
        opt.melee = true;
        opt.stun = stun;
        f->take_damage(damage, source, hit_point(*f), opt);
        hit.push_back(f);
    }
    return hit;
}

}  // namespace zd::game
