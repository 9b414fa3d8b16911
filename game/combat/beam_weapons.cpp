/*
 * Resolves both beam shots completely within the call. The chaining shot lets hitscan find its
 * first target, then scans the fighter list for the nearest one not yet struck and damages it
 * directly. The piercing shot walks its own ray segment by segment, spends one range budget and
 * sends hits through Damage::hit_collider. Both note whom they struck in a small fixed list that
 * lives for that one shot.
 */
#include "game/combat/beam_weapons.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

// A few fighters struck by one shot, without allocating.
template <std::size_t N>
struct Struck {
    std::array<const Fighter*, N> list{};
    std::size_t count = 0;
    bool has(const Fighter* f) const {
        return std::find(list.begin(), list.begin() + count, f) != list.begin() + count;
    }
    // A full list drops further entries silently, so N has to cover the shot: the chain needs
    // MAX_CHAIN + 1, the first target plus one per link.
    void add(const Fighter* f) {
        if (count < N) list[count++] = f;
    }
};

}  // namespace

void ArcWeapon::shoot(const glm::vec3& origin, const glm::vec3& dir) {
    const GunTuning& t = tuning();
    const double d = dmg(t.dmg);
    const physics::RayHit hit = hitscan(origin, dir, t.range, d, t.color.times(1.5f), 0.05);
    auto* first = dynamic_cast<Fighter*>(hit.body);
    if (!hit || !first) return;
    Struck<MAX_CHAIN + 1> struck;
    struck.add(first);
    glm::vec3 from = hit.position;
    Fx* fx = Fx::ptr();
    Sfx* sfx = Sfx::ptr();
    for (int link = 0; link < std::min(t.chain, MAX_CHAIN); ++link) {
        Fighter* next = nullptr;
        // Starting at chain_range makes it the limit. Distance runs from the last strike point to
        // a fighter's origin: after a link that point is 1.1 m up, so a fighter 5 m away on level
        // ground counts as about 5.12 m.
        double nearest = t.chain_range;
        for (Fighter* f : Damage::fighters()) {
            if (!f || !f->alive || f == owner_f || struck.has(f)) continue;
            const double dist = glm::length(f->global_position() - from);
            if (dist < nearest) {
                nearest = dist;
                next = f;
            }
        }
        if (!next) return;
        const glm::vec3 point = next->global_position() + glm::vec3(0, 1.1f, 0);
        DamageOptions opt;
        const glm::vec3 span = point - from;
        opt.dir = usable_dir(span) ? glm::normalize(span) : glm::vec3(0.0f);
        opt.knock = 2.0;
        // Each link takes the same share of the first damage, not a shrinking one: with d = 20 and
        // chain_mult = 0.5, links one and two both deal 10.
        next->take_damage(d * t.chain_mult, owner_f, point, opt);
        if (fx) {
            fx->tracer(from, point, t.color.times(1.8f), 0.06, 0.12);
            fx->burst(point, t.color.times(2.0f), 6, 3.0, 0.12, 0.2, 0.0);
        }
        if (sfx) sfx->play_at("arc_zap", point, -8.0, 1.3);
        struck.add(next);
        from = point;
    }
}

void PrismWeapon::shoot(const glm::vec3& origin, const glm::vec3& dir) {
    if (!owner_f || !finite_point(origin) || !usable_dir(dir)) return;
    const GunTuning& t = tuning();
    const Color beam = t.color.times(2.0f);
    Fx* fx = Fx::ptr();
    Sfx* sfx = Sfx::ptr();
    Struck<MAX_STRUCK> struck;
    glm::vec3 start = origin, d = glm::normalize(dir);
    double budget = t.range;
    // Every segment uses up one pass, through a fighter or off a wall: with bounces = 2 there are
    // at most three segments, and a fighter in the way costs one of them.
    for (int i = 0; i <= t.bounces; ++i) {
        const glm::vec3 end = start + d * static_cast<float>(budget);
        const physics::RayHit hit = owner_f->ray(start, end, Damage::SHOT_MASK);
        if (!hit) {
            if (fx) fx->tracer(start, end, beam, 0.07, 0.2);
            return;
        }
        if (fx) fx->tracer(start, hit.position, beam, 0.07, 0.2 + 0.04 * i);
        // All segments share the range: of 100 m, a wall at 40 m leaves 60 m for the rest.
        budget -= glm::length(hit.position - start);
        if (auto* f = dynamic_cast<Fighter*>(hit.body)) {
            // A ricochet can meet the same fighter again; the beam still passes through but deals
            // no second hit.
            if (!struck.has(f)) {
                HitOptions opt;
                opt.dir = d;
                Damage::hit_collider(f, 0, dmg(t.dmg), owner_f, hit.position, hit.normal, opt);
                if (fx) fx->burst(hit.position, beam, 8, 3.0, 0.14, 0.25, 0.0);
                struck.add(f);
            }
            start = hit.position + d * 0.7f;  // on through the body
            continue;
        }
        if (fx) {
            fx->sparks(hit.position, hit.normal, t.color);
            fx->light_flash(hit.position, t.color, 1.2, 4.0, 0.08);
        }
        if (sfx) sfx->play_at("hit_marker", hit.position, -10.0, 1.5 + 0.2 * i);
        const glm::vec3 bounced = glm::reflect(d, hit.normal);
        if (!usable_dir(bounced)) return;
        d = glm::normalize(bounced);
        // Lifted off the surface so that the next ray does not start on the wall it just left.
        start = hit.position + hit.normal * 0.05f;
        if (budget <= 1.0) return;
    }
}

}  // namespace zd::game
