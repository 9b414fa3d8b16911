// A battle royale and the practice range opened through the shell: the build behind the
// loading screen, the bus and the drop, leaving at any time.
#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "game/actors/player.h"
#include "game/world/loot.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"
#include "match_stage.h"

namespace zd::game::test {
namespace {

using MatchTest = MatchStage;

TEST_F(MatchTest, ABattleRoyaleLoadsBehindTheBarThenFliesTheBus) {
    Match& m = open({{"mode", "br"}, {"cfg", {{"seed", 5}}}});
    EXPECT_EQ(game->match_ctx, &m);
    EXPECT_EQ(m.state, MatchState::loading);
    std::vector<std::string> statuses;
    double last = 0.0;
    bool rising = true;
    while (m.state == MatchState::loading) {
        if (statuses.empty() || statuses.back() != m.load_status()) statuses.push_back(m.load_status());
        rising = rising && m.load_fraction() >= last;
        last = m.load_fraction();
        tree.step();
    }
    EXPECT_TRUE(rising);
    ASSERT_EQ(m.state, MatchState::bus);
    EXPECT_EQ(m.find_child("Loading", false), nullptr) << "the loading screen is gone";
    for (const char* s :
         {"Setting up the sky...", "Planting trees and rocks...", "Building points of interest...",
          "Placing loot and objects...", "Gathering fighters...", "Ready!"})
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), s), statuses.end()) << s;
    EXPECT_TRUE(has_banner("BATTLE BUS"));
    ASSERT_NE(m.player, nullptr);
    EXPECT_TRUE(m.player->on_bus);
    EXPECT_GT(m.interactables.size(), 20u);
    EXPECT_GT(m.loot->count(), 100u);

    EXPECT_EQ(m.fighters.size(), 24u);
    // The rider's view shows the whole bus from outside, from behind at first, then whichever
    // way the player looks.
    const glm::vec3 ahead = -m.player->camera()->global_transform().basis[2];
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(ahead.x, 0, ahead.z)), m.bus_dir), 0.99f);
    for (float yaw : {m.player->yaw, 0.0f, 2.0f}) {
        m.player->yaw = yaw;
        tree.step();
        const Transform3 view = m.player->camera()->global_transform();
        const glm::vec3 to_bus = m.bus_pos - view.origin;
        EXPECT_GT(glm::length(to_bus), 25.0f) << "yaw " << yaw;
        EXPECT_GT(glm::dot(glm::normalize(to_bus), -view.basis[2]), 0.95f) << "yaw " << yaw;
    }
    // The player rides until it jumps, which it may only after 40 m.
    m.player->intents.jump_pressed = true;
    tree.step();
    m.player->intents.jump_pressed = false;
    EXPECT_TRUE(m.player->on_bus) << "too early to jump";
    ASSERT_TRUE(steps_until([&] { return m.bus_s > Match::BUS_MIN_JUMP + 1.0f; }, 200));
    EXPECT_NEAR(glm::length(m.player->global_position() - (m.bus_pos - glm::vec3(0, Match::BUS_HANG, 0))),
                0.0f, 1.5f);
    m.player->intents.jump_pressed = true;
    tree.step();
    m.player->intents.jump_pressed = false;
    EXPECT_FALSE(m.player->on_bus);
    EXPECT_EQ(m.state, MatchState::play);
    EXPECT_NE(m.player->phase, Phase::GROUND);
    EXPECT_TRUE(has_banner("DROPPING IN"));
    // The bus flies on to the end of its line and is put away; the storm's calm starts then.
    ASSERT_TRUE(steps_until([&] { return !m.bus_node->visible(); }, 60 * 40)) << m.bus_s << " " << m.time;
    EXPECT_EQ(m.storm->state.stage, StormStage::calm);
    steps(60);
    EXPECT_LT(m.storm->state.timer, StormState::CALM_TIME);
}

TEST_F(MatchTest, OneSeedBuildsTheSameWorld) {
    auto world_of = [this](std::uint64_t seed) {
        Match& m = open({{"mode", "br"}, {"cfg", {{"seed", seed}}}});
        load(m);
        std::vector<float> v{m.bus_dir.x, m.bus_dir.z, m.bus_start.x, m.bus_start.z};
        for (const auto& w : m.loot->items())
            if (const LootItem* item = w.get()) {
                v.push_back(item->global_position().x);
                v.push_back(static_cast<float>(item->net_id));
                v.push_back(static_cast<float>(item->data.rarity));
            }
        return v;
    };
    const auto a = world_of(11), b = world_of(11), c = world_of(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(MatchTest, LeavingDuringLoadingIsSafe) {
    for (int frames : {0, 1, 2, 3, 6}) {
        Match& m = open({{"mode", "br"}});
        Weak<Node> weak(&m);
        steps(frames);
        EXPECT_EQ(m.state, MatchState::loading);
        game->go_to("menu", Record::object(), true);
        steps(2);
        EXPECT_FALSE(weak) << "after " << frames << " frames";
        EXPECT_EQ(game->match_ctx, nullptr);
    }
}

TEST_F(MatchTest, AMatchInAModeItDoesNotKnowLoadsAsABattleRoyale) {
    Match& m = open({{"mode", "volleyball"}, {"bots", 0}, {"cfg", {{"seed", 5}}}});
    EXPECT_EQ(m.mode, "br");
    EXPECT_EQ(game->mode, "br");
    load(m);
    EXPECT_EQ(m.state, MatchState::bus) << m.load_status();
    EXPECT_TRUE(has_banner("BATTLE BUS"));
}

// The full bar stays a moment before the match shows; leaving then frees the match, and the
// end of its build never runs.
TEST_F(MatchTest, LeavingWhileTheBarShowsReadyIsSafe) {
    Match& m = open({{"mode", "br"}, {"bots", 0}});
    Weak<Node> weak(&m);
    ASSERT_TRUE(steps_until([&] { return m.load_status() == "Ready!"; }, 5'000'000));
    steps(2);
    ASSERT_EQ(m.state, MatchState::loading) << "still within the pause";
    game->go_to("menu", Record::object(), true);
    steps(2);
    EXPECT_FALSE(weak);
    EXPECT_EQ(game->match_ctx, nullptr);
    steps(60);  // well past the pause
    EXPECT_FALSE(has_banner("BATTLE BUS"));
    EXPECT_EQ(game->current_name, "menu");
}

TEST_F(MatchTest, ThePracticeRangePutsThePlayerOnTheGround) {
    Match& m = open({{"mode", "practice"}});
    load(m);
    ASSERT_EQ(m.state, MatchState::play) << m.load_status();
    EXPECT_TRUE(has_banner("PRACTICE RANGE"));
    EXPECT_FALSE(m.player->on_bus);
    EXPECT_FALSE(m.bus_node->visible());
    EXPECT_EQ(m.player->ammo_of(Ammo::light), 240);
    EXPECT_EQ(m.player->wood, 500);
    steps(120);
    EXPECT_TRUE(m.player->alive);
    EXPECT_LT(std::abs(m.player->global_position().y -
                       m.terrain->height_at(m.player->global_position().x, m.player->global_position().z)),
              1.0f);
}

}  // namespace
}  // namespace zd::game::test
