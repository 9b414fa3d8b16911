// A whole battle royale of bots on the real island, with its loot and a storm that runs from
// the first step (shortened, so the match ends in a few minutes of play).
#include "support/bot_match.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/state_hash.h"
#include "game/combat/gun_weapon.h"
#include "game/world/chest.h"
#include "game/world/loot.h"

namespace zd::game {
namespace {

constexpr std::array<StormPhase, 6> SHORT_STORM{{
    {600.0, 15.0, 45.0, 1.0},  // a fast first shrink: the far-flung are caught by it
    {380.0, 30.0, 15.0, 2.0},
    {220.0, 25.0, 10.0, 4.0},
    {110.0, 20.0, 8.0, 6.0},
    {45.0, 15.0, 5.0, 10.0},
    {4.0, 12.0, 0.0, 20.0},
}};
constexpr double CALM = 60.0;
constexpr int BOTS = 23;
constexpr int MAX_STEPS = 60 * 60 * 5;  // the storm has closed long before
constexpr double STILL_LIMIT = 30.0;    // s a bot may stand in one spot while the storm is far
constexpr double FAR = 60.0;            // m inside the circle
constexpr double ARMED_BY = 60.0;       // s into the match

// Where a bot last moved off to, and when.
struct Stand {
    glm::vec3 at{0.0f};
    double since = 0.0;
};

// What a bot had in mind when it stood still too long or found no gun.
std::string describe(const Bot& b, const Match& m) {
    const glm::vec3 p = b.global_position();
    char text[400];
    const Node3D* t = b.target.get();
    const auto* tf = dynamic_cast<const Fighter*>(t);
    const std::string target = tf ? tf->display_name : t ? t->name() : "none";
    const LootItem* item = b.loot_goal.get();
    const Chest* c = b.chest.get();
    std::snprintf(text, sizeof text,
                  "%s: %s at (%.1f, %.1f, %.1f), margin %.0f m, goal %s (%.1f, %.1f, %.1f), target %s, "
                  "item %s, chest %s, stalled %.1f s, stuck %.1f s, hp %.0f",
                  b.display_name.c_str(), std::string(bot_state_name(b.state)).c_str(), p.x, p.y, p.z,
                  m.storm_margin(p), b.goal ? "" : "none", b.goal ? b.goal->x : 0.0f,
                  b.goal ? b.goal->y : 0.0f, b.goal ? b.goal->z : 0.0f, target.c_str(),
                  item ? item->data.id.c_str() : "none", c ? "yes" : "none", b.stalled_time(), b.stuck_time(),
                  b.hp);
    return text;
}

class BotMatchSeeds : public testing::TestWithParam<std::uint64_t> {};

TEST_P(BotMatchSeeds, TwentyThreeBotsLootFightBuildAndFleeUntilOneIsLeft) {
    test::BotMatch m(BOTS, GetParam(), SHORT_STORM, CALM);
    std::vector<bool> armed(BOTS, false);
    std::vector<Stand> stand(BOTS);
    std::vector<double> died(BOTS, -1.0);
    double longest_still = 0.0, last_armed = 0.0;
    std::string stillest;
    int steps = 0;
    while (m.alive() > 1 && steps < MAX_STEPS) {
        m.tree.step();
        ++steps;
        if (steps % 30 != 0) continue;
        const double now = m.tree.sim_time();
        for (int i = 0; i < BOTS; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const Bot& b = *m.bots[k];
            for (int s = 1; s < Fighter::HOTBAR; ++s)
                if (dynamic_cast<const GunWeapon*>(b.slot(s)) && !armed[k]) {
                    armed[k] = true;
                    last_armed = now;
                }
            if (!b.alive && died[k] < 0.0) died[k] = now;
            Stand& st = stand[k];
            const glm::vec3 p = b.global_position();
            const bool far = m.match->storm_margin(p) > FAR;
            if (!b.alive || !far || glm::length(p - st.at) > 2.0f) {
                st = {p, now};
                continue;
            }
            if (now - st.since > longest_still) {
                longest_still = now - st.since;
                stillest = describe(b, *m.match) + " at " + std::to_string(now) + " s";
            }
        }
    }
    std::string left;
    for (const Bot* b : m.bots)
        if (b->alive) left += describe(*b, *m.match) + "\n";
    EXPECT_LE(m.alive(), 1) << "after " << steps << " steps:\n" << left;
    int kills = 0, walls = 0, powers = 0;
    for (const Bot* b : m.bots) {
        kills += b->kills;
        walls += b->walls_built;
        powers += b->stat_powers;
    }
    // A bot knocked out in its first minute may not have found a gun yet; every other one has.
    for (int i = 0; i < BOTS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (died[k] < 0.0 || died[k] > ARMED_BY) {
            EXPECT_TRUE(armed[k]) << describe(*m.bots[k], *m.match) << ", died at " << died[k] << " s";
        }
    }
    EXPECT_GT(kills, 0);
    EXPECT_GT(walls, 0);
    EXPECT_GT(m.clock->storm_damage, 0.0);
    EXPECT_LE(longest_still, STILL_LIMIT) << stillest;
    EXPECT_FALSE(m.feed.empty());
    std::printf(
        "match: %d steps (%.0f s), %d kills, %d walls, %.0f storm damage, longest stand %.1f s, last armed "
        "at %.0f s, %d powers used\n",
        steps, m.tree.sim_time(), kills, walls, m.clock->storm_damage, longest_still, last_armed, powers);
}

// Each seed its own island drop, loot roll and fights.
INSTANTIATE_TEST_SUITE_P(Seeds, BotMatchSeeds, testing::Values<std::uint64_t>(2024, 4, 5, 6, 7, 8));

// Every bot's state and what it has in mind, hashed.
std::uint64_t hash_bots(const test::BotMatch& m) {
    StateHash h;
    for (const Bot* b : m.bots) {
        b->hash_state(h);
        h.add(static_cast<int>(b->state))
            .add(b->intents.aim_yaw)
            .add(b->intents.in_move.x)
            .add(b->intents.in_move.y);
    }
    return h.value();
}

TEST(BotMatch, TheSameSeedPlaysTheSameMatch) {
    constexpr int STEPS = 60 * 40, EVERY = 60;
    std::vector<std::uint64_t> first;
    {
        test::BotMatch m(BOTS, 31, SHORT_STORM, 5.0);
        for (int s = 1; s <= STEPS; ++s) {
            m.tree.step();
            if (s % EVERY == 0) first.push_back(hash_bots(m));
        }
    }
    test::BotMatch m(BOTS, 31, SHORT_STORM, 5.0);
    for (int s = 1; s <= STEPS; ++s) {
        m.tree.step();
        if (s % EVERY == 0) {
            ASSERT_EQ(hash_bots(m), first[static_cast<std::size_t>(s / EVERY - 1)]) << "step " << s;
        }
    }
}

}  // namespace
}  // namespace zd::game
