// Two islands, each with 24 fighters walking, jumping, skydiving and gliding over it, stepped
// side by side for a minute of play: the fighters' states stay identical step for step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/state_hash.h"
#include "game/actors/match_link.h"
#include "game/core/game.h"
#include "support/lockstep.h"
#include "support/wanderer.h"
#include "walkers.h"

namespace zd::game {
namespace {

struct FighterWorld {
    SceneTree tree;
    std::vector<test::Wanderer*> fighters;
};

// The shared island as the fighters' ground.
struct IslandLink : MatchLink {
    const Terrain* terrain() const override { return testing::island().terrain; }
    const Fighter* local_player() const override { return nullptr; }
    void drop_items_of(Fighter&) override {}
    int net_id_of(const Fighter&) const override { return -1; }
};

std::unique_ptr<FighterWorld> make_world() {
    auto w = std::make_unique<FighterWorld>();
    const testing::Island& island = testing::island();
    testing::copy_colliders(*island.tree.root(), *w->tree.root());
    for (int i = 0; i < testing::WALKERS; ++i) {
        auto* f = w->tree.root()->add<test::Wanderer>(5000 + i);
        const float x = -135.0f + 5.0f * static_cast<float>(i % 6),
                    z = 190.0f + 5.0f * static_cast<float>(i / 6);
        f->set_global_position({x, island.terrain->height_at(x, z) + 0.05f, z});
        w->fighters.push_back(f);
    }
    return w;
}

std::uint64_t hash_fighters(FighterWorld& w) {
    StateHash h;
    for (const test::Wanderer* f : w.fighters) f->hash_state(h);
    return h.value();
}

TEST(FighterLockstep, TwentyFourFightersStayAlikeForAMinute) {
    Game game;
    IslandLink link;
    game.match_link = &link;
    test::Lockstep<FighterWorld> run(make_world, hash_fighters);
    int gliding = 0, diving = 0, airborne = 0;
    const test::Divergence d = run.run(3600, [&](int, FighterWorld& a, FighterWorld&) {
        for (const test::Wanderer* f : a.fighters) {
            gliding += f->phase == Phase::GLIDE;
            diving += f->phase == Phase::DROP;
            airborne += f->phase == Phase::GROUND && !f->is_on_floor();
        }
    });
    EXPECT_FALSE(d.found()) << d;
    EXPECT_GT(gliding, 1000);
    EXPECT_GT(diving, 1000);
    EXPECT_GT(airborne, 1000) << "jumps";
    for (const test::Wanderer* f : run.a().fighters) EXPECT_TRUE(f->alive);
    // A nudge still shows: the harness sees these fighters.
    const test::Divergence nudged = run.run(60, [](int step, FighterWorld&, FighterWorld& b) {
        if (step == 3605)
            b.fighters[3]->set_global_position(b.fighters[3]->global_position() + glm::vec3(0.001f, 0, 0));
    });
    EXPECT_EQ(nudged.step, 3605) << nudged;
    game.match_link = nullptr;
}

TEST(FighterLockstep, AFightersOwnGeneratorsAreInItsHash) {
    Game game;
    IslandLink link;
    game.match_link = &link;
    test::Lockstep<FighterWorld> run(make_world, hash_fighters);
    // One fighter's generators seeded afresh in one world: the hashes part at that very step.
    const test::Divergence d = run.run(120, [](int step, FighterWorld&, FighterWorld& b) {
        if (step == 60) b.fighters[4]->seed_streams(77);
    });
    EXPECT_EQ(d.step, 60) << d;
    game.match_link = nullptr;
}

}  // namespace
}  // namespace zd::game
