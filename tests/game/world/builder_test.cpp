#include "game/world/builder.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/fighter.h"
#include "game/core/game.h"
#include "game/world/match.h"

namespace zd::game {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// A match with the player standing at the origin facing -z (outside the tree: it stays put).
struct Site {
    Game game;
    SceneTree tree;
    Match* match = nullptr;
    Builder* builder = nullptr;
    Fighter player;
    std::vector<std::unique_ptr<Fighter>> others;

    Site() {
        match = tree.root()->add<Match>();
        builder = match->add<Builder>();
        builder->setup(player);
        match->fighters.emplace_back(&player);
        player.wood = 100;
    }
    void frame(const BuildButtons& b) { builder->update(FRAME, b); }
    void toggle() { frame({.toggle_pressed = true}); }
    void fire(int frames = 1) {
        for (int i = 0; i < frames; ++i) frame({.fire_held = true});
    }
    Fighter& stand(const glm::vec3& at) {
        others.push_back(std::make_unique<Fighter>());
        others.back()->set_position(at);
        match->fighters.emplace_back(others.back().get());
        return *others.back();
    }
};

TEST(Builder, TogglesOnlyOnTheGroundAndNotWhenARuleForbids) {
    Site s;
    s.player.phase = Phase::GLIDE;
    s.toggle();
    EXPECT_FALSE(s.builder->active);
    s.player.phase = Phase::GROUND;
    s.toggle();
    EXPECT_TRUE(s.builder->active);
    EXPECT_TRUE(s.player.build_mode);
    EXPECT_TRUE(s.builder->ghost()->visible());
    s.game.rules.set(RuleKey::no_build, 1.0);
    s.frame({});
    EXPECT_FALSE(s.builder->active);  // the rule arriving ends build mode
    s.toggle();
    EXPECT_FALSE(s.builder->active);
    s.game.rules.set(RuleKey::no_build, 0.0);
    s.toggle();
    EXPECT_TRUE(s.builder->active);
    s.player.alive = false;
    s.frame({});
    EXPECT_FALSE(s.builder->active);
}

TEST(Builder, APieceCostsTenWoodAndHoldingFireKeepsPlacingOnFreeCells) {
    Site s;
    s.toggle();
    s.fire();
    EXPECT_EQ(s.player.wood, 90);
    ASSERT_EQ(s.match->build_cells.size(), 1u);
    const std::string key = s.builder->spot->key;
    EXPECT_NE(s.match->build_cells[key].get(), nullptr);
    // Same spot, cell taken: refused however long fire is held.
    s.fire(60);
    EXPECT_EQ(s.player.wood, 90);
    EXPECT_FALSE(s.builder->valid);
    // A floor may share the wall's origin cell name space but not its key.
    s.frame({.slot_pressed = 1});
    EXPECT_EQ(s.builder->kind(), PieceKind::floor);
    s.fire();
    EXPECT_EQ(s.player.wood, 80);
    EXPECT_EQ(s.match->build_cells.size(), 2u);
    // Moving on: the next cell is built after the 0.16 s pause.
    s.player.set_position({0, 0, -4});
    s.fire(5);
    EXPECT_EQ(s.player.wood, 80);
    s.fire(10);
    EXPECT_EQ(s.player.wood, 70);
}

TEST(Builder, WithoutWoodTheGhostIsRedAndNothingIsPlaced) {
    Site s;
    s.player.wood = 9;
    s.toggle();
    s.fire(20);
    EXPECT_EQ(s.player.wood, 9);
    EXPECT_TRUE(s.match->build_cells.empty());
    EXPECT_TRUE(s.builder->valid);
    auto* mat = static_cast<StandardMaterial*>(s.builder->ghost()->material.get());
    EXPECT_EQ(mat->albedo.r, 1.0f);
    EXPECT_NEAR(s.builder->cooldown, 0.4 - 19 * FRAME, 1e-9);  // one refusal, then its pause
}

TEST(Builder, AFighterStandingInTheCellBlocksAWall) {
    Site s;
    s.toggle();
    s.frame({});
    const glm::vec3 origin = s.builder->spot->xf.origin;
    Fighter& other = s.stand({origin.x + 0.4f, 0.0f, origin.z});
    s.fire();
    EXPECT_FALSE(s.builder->valid);
    EXPECT_EQ(s.player.wood, 100);
    other.alive = false;  // the dead block nothing
    s.fire();
    EXPECT_EQ(s.player.wood, 90);
}

TEST(Builder, ABrokenPieceFreesItsCell) {
    Site s;
    s.toggle();
    s.fire();
    const std::string key = s.builder->spot->key;
    BuiltPiece* piece = s.match->build_cells[key].get();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->take_hit(1000));
    EXPECT_EQ(s.match->build_cells.count(key), 0u);
    s.fire(20);
    EXPECT_EQ(s.player.wood, 80);
}

TEST(Builder, FirePlacesOnlyThroughThePlayersFireGate) {
    Site s;
    auto& actions = input::Actions::get();
    actions.clear();
    actions.press("fire");
    s.toggle();
    struct Case {
        const char* device;
        bool blocked;
        int wood;
    };
    // Without a window the mouse is never captured: keyboard and mouse place nothing, unless
    // the mouse cannot be captured at all.
    for (const Case& c : {Case{"kb", false, 100}, Case{"pad", false, 90}, Case{"kb", true, 80}}) {
        SCOPED_TRACE(c.device);
        s.game.last_device = c.device;
        s.game.pointer_lock_blocked = c.blocked;
        s.player.set_position({0, 0, s.player.position().z - 4});
        for (int i = 0; i < 12; ++i) s.builder->process(FRAME);
        EXPECT_EQ(s.player.wood, c.wood);
    }
    actions.clear();
}

}  // namespace
}  // namespace zd::game
