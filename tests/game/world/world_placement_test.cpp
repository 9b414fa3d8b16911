/*
 * Builds the places, usable objects and floor loot of a match from one seed and checks their
 * counts, ids and repeatability. Both random generators are seeded from the match seed, so the
 * order of the building steps is part of the result: places first, then objects, then floor loot.
 * Equal seeds must give equal ids and items, which is what lets peers build the same world
 * separately.
 */
#include "game/world/world_placement.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "game/core/db.h"
#include "game/world/chest.h"
#include "game/world/destructible.h"
#include "game/world/loot.h"
#include "game/world/pois.h"
#include "game/world/world_objects.h"
#include "island_fixture.h"

namespace zd::game {
namespace {

// The places, objects and floor loot of one match seed, as every peer builds them.
struct Placed {
    SceneTree tree;
    Pois* pois = nullptr;
    Loot* loot = nullptr;
    std::vector<Interactable*> usable;
    int floor_items = 0;

    explicit Placed(std::uint64_t seed) {
        tree.root()->add<Db>();
        // The id counter is static, so without this reset a second world in the same process would
        // continue the first one's numbering.
        Destructible::reset_ids();
        pois = tree.root()->add<Pois>();
        pois->build_now(testing::terrain());
        loot = tree.root()->add<Loot>();
        loot->rng.seed(seed + 17);
        // Both placement calls draw from this one generator, so floor loot starts wherever object
        // placement stopped. One more draw, or the calls swapped, would change the loot.
        Pcg32 match_rng(seed);
        usable = WorldPlacement::place_objects(tree.root(), *loot, *pois, match_rng);
        floor_items = WorldPlacement::scatter_floor_loot(*loot, *pois, testing::terrain(), match_rng);
    }
    std::vector<LootData> items() const {
        std::vector<LootData> out;
        for (const auto& w : loot->items()) out.push_back(w->data);
        return out;
    }
};

TEST(WorldPlacement, SeventyUsableObjectsWithTheirIdRanges) {
    Placed p(2024);
    ASSERT_EQ(p.usable.size(), 70u);
    for (int i = 0; i < 70; ++i) EXPECT_EQ(p.usable[i]->net_id, i);
    for (int i = 0; i < 65; ++i) EXPECT_NE(dynamic_cast<Chest*>(p.usable[i]), nullptr) << i;
    EXPECT_NE(dynamic_cast<WorldObjects::Shrine*>(p.usable[65]), nullptr);
    EXPECT_NE(dynamic_cast<WorldObjects::Shrine*>(p.usable[66]), nullptr);
    EXPECT_NE(dynamic_cast<WorldObjects::Vending*>(p.usable[67]), nullptr);
    EXPECT_NE(dynamic_cast<WorldObjects::Terminal*>(p.usable[68]), nullptr);
    EXPECT_NE(dynamic_cast<WorldObjects::BountyBoard*>(p.usable[69]), nullptr);
    int pads = 0, springs = 0;
    // Pads and springs are not among the usable objects, so they are found among the root's
    // children; a cast that fails adds 0.
    for (const auto& c : p.tree.root()->children()) {
        pads += dynamic_cast<WorldObjects::LaunchPad*>(c.get()) != nullptr;
        springs += dynamic_cast<WorldObjects::Spring*>(c.get()) != nullptr;
    }
    EXPECT_EQ(pads, 7);
    EXPECT_EQ(springs, 1);
}

TEST(WorldPlacement, TheSameSeedGivesTheSameLootOnEveryRun) {
    Placed a(7), b(7), c(8);
    for (int i = 0; i < 65; ++i)
        EXPECT_EQ(static_cast<Chest*>(a.usable[i])->bundle, static_cast<Chest*>(b.usable[i])->bundle) << i;
    EXPECT_EQ(a.items(), b.items());
    EXPECT_EQ(a.floor_items, b.floor_items);
    EXPECT_GE(a.floor_items, 131 + 100);
    // Floor items take ids from 1 without gaps, so n items use 1 to n and the next free id is n +
    // 1.
    EXPECT_EQ(a.loot->next_id(), a.floor_items + 1);
    for (std::size_t i = 0; i < a.loot->items().size(); ++i) {
        EXPECT_EQ(a.loot->items()[i]->net_id, static_cast<int>(i) + 1);
        EXPECT_EQ(a.loot->items()[i]->position(), b.loot->items()[i]->position());
    }
    // Without this check, a generator that ignored its seed would pass the comparisons above.
    EXPECT_NE(a.items(), c.items());
}

}  // namespace
}  // namespace zd::game
