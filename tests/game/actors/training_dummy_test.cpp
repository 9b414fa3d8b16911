/*
 * Runs training dummies in a stepped game world and checks their fixed health, delayed
 * regeneration, death and revival, and patrol. The stage here adds a record of kill feed lines and
 * a helper that puts a dummy into the tree. Time is counted in steps, 60 to the second, so the
 * waits are written as seconds times 60, with a few steps of slack around a limit.
 */
#include "game/actors/training_dummy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fighter_stage.h"

namespace zd::game {
namespace {

struct DummyStage : test::Stage {
    std::vector<std::string> feed;
    DummyStage() {
        fx->kill_feed.connect(fx, [this](const std::string& text, const Color&) { feed.push_back(text); });
    }
    TrainingDummy& dummy(const glm::vec3& at, std::uint64_t seed = 1) {
        auto made = std::make_unique<TrainingDummy>(seed);
        // The position is set before the dummy enters the tree; the revival test expects it back
        // at this spot.
        made->set_position(at);
        auto& d = *static_cast<TrainingDummy*>(tree.root()->add_child(std::move(made)));
        d.display_name = "Dummy 1";
        return d;
    }
};

TEST(TrainingDummy, KeepsItsTwoHundredHealthWhateverTheRules) {
    DummyStage s;
    // The rule is a factor: 1.5 takes an ordinary fighter from 100 to 150, while the dummy stays
    // at 200.
    s.set_rule(RuleKey::max_hp, 1.5);
    s.set_rule(RuleKey::size, 1.3);
    TrainingDummy& d = s.dummy({0, 0, 0});
    Fighter& f = s.add({5, 0, 0});
    s.steps(2);
    EXPECT_DOUBLE_EQ(d.max_hp, 200.0);
    EXPECT_DOUBLE_EQ(d.hp, 200.0);
    EXPECT_DOUBLE_EQ(f.max_hp, 150.0) << "other fighters follow the rule";
}

TEST(TrainingDummy, RegeneratesThirtyASecondOnlyFourSecondsAfterTheLastHit) {
    DummyStage s;
    TrainingDummy& d = s.dummy({0, 0, 0});
    s.steps(1);
    d.take_damage(100.0, nullptr, d.global_position());
    // 234 steps are 3.9 s, just short of the delay. The next 66 reach 5 s, which leaves one second
    // of healing at 30, and four more seconds would pass 200 if health were not capped.
    s.steps(60 * 4 - 6);
    EXPECT_DOUBLE_EQ(d.hp, 100.0);
    s.steps(60 + 6);
    EXPECT_NEAR(d.hp, 130.0, 1.0);  // a second of regeneration
    s.steps(60 * 4);
    EXPECT_DOUBLE_EQ(d.hp, 200.0);
}

TEST(TrainingDummy, ADestroyedDummyCreditsOneKillWritesOneLineAndRevivesAtHome) {
    DummyStage s;
    TrainingDummy& d = s.dummy({4, 0, 2});
    Fighter& killer = s.add({0, 0, 10});
    killer.display_name = "Ace";
    s.steps(1);
    // Moved away from home first, so reviving where it died would fail the position check below.
    d.set_global_position({9, 0, 9});
    d.take_damage(250.0, &killer, d.global_position());
    EXPECT_FALSE(d.alive);
    EXPECT_EQ(killer.kills, 1);
    ASSERT_EQ(s.feed.size(), 1u);
    EXPECT_EQ(s.feed[0], "Ace destroyed Dummy 1");
    EXPECT_EQ(d.collision_layer(), 0u);
    EXPECT_EQ(d.body_mode(), "dead");
    // Hitting a dummy that is already dead must not credit a second kill.
    d.take_damage(50.0, &killer, d.global_position());
    EXPECT_EQ(killer.kills, 1);
    // 178 steps leave it dead; the two after them complete the 3 s.
    s.steps(60 * 3 - 2);
    EXPECT_FALSE(d.alive);
    s.steps(2);
    EXPECT_TRUE(d.alive);
    EXPECT_DOUBLE_EQ(d.hp, 200.0);
    EXPECT_DOUBLE_EQ(d.shield, 0.0);
    EXPECT_EQ(d.global_position(), glm::vec3(4, 0, 2));
    EXPECT_EQ(d.collision_layer(), Fighter::LAYER);
    EXPECT_EQ(d.body_mode(), "");
    EXPECT_EQ(s.feed.size(), 1u);
    EXPECT_EQ(s.log.size(), 0u) << "a dummy drops nothing";
}

TEST(TrainingDummy, AWalkingDummyPatrolsTwelveMetresEitherSideAlongX) {
    DummyStage s;
    TrainingDummy& d = s.dummy({0, 0, 0}, 7);
    d.walk = true;
    float lo = 0.0f, hi = 0.0f, off_axis = 0.0f;
    // Thirteen seconds are long enough to reach both ends; the bounds of 9 and 13.5 leave room
    // around the turn at 12.
    for (int i = 0; i < 60 * 13; ++i) {
        s.steps(1);
        lo = std::min(lo, d.global_position().x);
        hi = std::max(hi, d.global_position().x);
        off_axis = std::max(off_axis, std::abs(d.global_position().z));
    }
    EXPECT_LT(lo, -9.0f);
    EXPECT_GT(hi, 9.0f);
    EXPECT_GT(lo, -13.5f);
    EXPECT_LT(hi, 13.5f);
    EXPECT_LT(off_axis, 1.0f);
    TrainingDummy& still = s.dummy({30, 0, 0}, 8);
    s.steps(120);
    EXPECT_LT(glm::length(still.global_position() - glm::vec3(30, 0, 0)), 0.05f);
}

}  // namespace
}  // namespace zd::game
