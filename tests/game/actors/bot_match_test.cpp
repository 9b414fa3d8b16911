// A whole battle royale of bots on the real island, with its loot and a storm that runs from
// the first step (shortened, so the match ends in a few minutes of play).
#include "support/bot_match.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/state_hash.h"
#include "game/combat/gun_weapon.h"
#include "game/world/chest.h"

namespace zd::game {
namespace {

constexpr std::array<StormPhase, 6> SHORT_STORM{{
    {600.0, 40.0, 20.0, 1.0},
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

TEST(BotMatch, TwentyThreeBotsLootFightBuildAndFleeUntilOneIsLeft) {
    test::BotMatch m(BOTS, 2024, SHORT_STORM, CALM);
    std::vector<bool> armed(BOTS, false);
    std::vector<Stand> stand(BOTS);
    std::vector<double> died(BOTS, -1.0);
    double longest_still = 0.0;
    int steps = 0;
    while (m.alive() > 1 && steps < MAX_STEPS) {
        m.tree.step();
        ++steps;
        if (steps % 30 != 0) continue;
        const double now = m.tree.sim_time();
        for (int i = 0; i < BOTS; ++i) {
            const Bot& b = *m.bots[static_cast<std::size_t>(i)];
            for (int s = 1; s < Fighter::HOTBAR; ++s)
                if (dynamic_cast<const GunWeapon*>(b.slot(s))) armed[static_cast<std::size_t>(i)] = true;
            if (!b.alive && died[static_cast<std::size_t>(i)] < 0.0) died[static_cast<std::size_t>(i)] = now;
            Stand& st = stand[static_cast<std::size_t>(i)];
            const glm::vec3 p = b.global_position();
            const bool far = m.match->storm_margin(p) > FAR;
            if (!b.alive || !far || glm::length(p - st.at) > 2.0f) {
                st = {p, now};
                continue;
            }
            longest_still = std::max(longest_still, now - st.since);
        }
    }
    EXPECT_LE(m.alive(), 1) << "after " << steps << " steps";
    int kills = 0, walls = 0;
    for (const Bot* b : m.bots) {
        kills += b->kills;
        walls += b->walls_built;
    }
    // A bot knocked out in its first minute may not have found a gun yet; every other one has.
    for (int i = 0; i < BOTS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (died[k] < 0.0 || died[k] > ARMED_BY) EXPECT_TRUE(armed[k]) << m.bots[k]->display_name;
    }
    EXPECT_GT(kills, 0);
    EXPECT_GT(walls, 0);
    EXPECT_GT(m.clock->storm_damage, 0.0);
    EXPECT_LE(longest_still, STILL_LIMIT);
    EXPECT_FALSE(m.feed.empty());
    std::printf("match: %d steps (%.0f s), %d kills, %d walls, %.0f storm damage, longest stand %.1f s\n",
                steps, m.tree.sim_time(), kills, walls, m.clock->storm_damage, longest_still);
}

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
        if (s % EVERY == 0)
            ASSERT_EQ(hash_bots(m), first[static_cast<std::size_t>(s / EVERY - 1)]) << "step " << s;
    }
}

}  // namespace
}  // namespace zd::game
