/*
 * Turns the places' spawn points into nodes, then scatters loot over the ground. Both functions
 * advance the match's generator, so an added, dropped or reordered draw shifts every random result
 * after it. Usable objects are also put in a list whose order fixes their network numbers.
 */
#include "game/world/world_placement.h"

#include <cmath>

#include "game/core/game.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/pois.h"
#include "game/world/terrain.h"
#include "game/world/world_objects.h"

namespace zd::game {

namespace {

constexpr double TAU = 6.28318530717958647692;

// The parent owns the new object and the list only points to it. The number is read before the
// push, so the first object gets 0 and each number equals its index.
template <class T>
T* add_registered(Node* parent, std::vector<Interactable*>& list) {
    T* obj = parent->add<T>();
    obj->net_id = static_cast<int>(list.size());
    list.push_back(obj);
    return obj;
}

}  // namespace

std::vector<Interactable*> WorldPlacement::place_objects(Node* parent, Loot& loot, const Pois& pois,
                                                         Pcg32& match_rng) {
    std::vector<Interactable*> list;
    const Spawns& s = pois.spawns;
    for (const glm::vec3& p : s.chest)
        add_registered<Chest>(parent, list)->setup(loot, p, static_cast<float>(match_rng.randf() * TAU));
    for (const glm::vec3& p : s.shrine) add_registered<WorldObjects::Shrine>(parent, list)->setup(loot, p);
    for (const glm::vec3& p : s.vending) add_registered<WorldObjects::Vending>(parent, list)->setup(loot, p);
    for (const glm::vec3& p : s.terminal) add_registered<WorldObjects::Terminal>(parent, list)->setup(loot, p);
    // Springs and pads are plain nodes, not Interactables, so they take no number and leave no
    // gap.
    for (const glm::vec3& p : s.spring) parent->add<WorldObjects::Spring>()->setup(p);
    for (const PadSpawn& p : s.pad) parent->add<WorldObjects::LaunchPad>()->setup(p.pos, p.vel, p.color);
    for (const glm::vec3& p : s.board) add_registered<WorldObjects::BountyBoard>(parent, list)->setup(p);
    return list;
}

int WorldPlacement::scatter_floor_loot(Loot& loot, const Pois& pois, const Terrain& terrain, Pcg32& match_rng) {
    const double luck = Game::ptr() ? Game::get().rule(RuleKey::loot_luck) : 0.0;
    LootRolls rolls = loot.rolls();
    int n = 0;
    // A spot that is too low is dropped without a retry. Its angle and distance are already drawn,
    // but no loot record is rolled for it.
    auto drop = [&](float x, float z, float above) {
        const float h = terrain.height_at(x, z);
        if (h <= above) return;
        loot.spawn(rolls.floor_data(luck), {x, h + 0.2f, z});
        ++n;
    };
    // These points are used as given, without a height test.
    for (const glm::vec3& p : pois.spawns.loot) {
        loot.spawn(rolls.floor_data(luck), p);
        ++n;
    }
    // A place of tier 1 gets 10 tries and one of tier 3 gets 18.
    for (const PoiRecord& place : pois.poi_list)
        for (int i = 0; i < 6 + 4 * place.tier; ++i) {
            const double a = match_rng.randf() * TAU;
            // An even spread of distances makes the loot denser near the middle of the place.
            const double d = match_rng.range(4.0, 46.0);
            drop(place.pos.x + static_cast<float>(std::cos(a) * d), place.pos.z + static_cast<float>(std::sin(a) * d),
                 0.5f);
        }
    for (int i = 0; i < 160; ++i) {
        const double a = match_rng.randf() * TAU;
        // The square root spreads spots evenly over the disc: a draw of 0.25 gives 350 m, half the
        // radius, which encloses a quarter of the area.
        const double d = 700.0 * std::sqrt(match_rng.randf());
        drop(static_cast<float>(std::cos(a) * d), static_cast<float>(std::sin(a) * d), 1.0f);
    }
    return n;
}

}  // namespace zd::game
