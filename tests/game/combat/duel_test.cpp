// Two fighters on flat ground: one holds a rifle's trigger on the other until it falls.
#include <gtest/gtest.h>

#include "combat_stage.h"
#include "game/combat/gun_weapon.h"

namespace zd::game {
namespace {

TEST(Duel, RifleFireUntilTheOtherFalls) {
    test::CombatStage s;
    Fighter& shooter = s.fighter({0, 0, 0}, "Ava");
    Fighter& target = s.fighter({0, 0, -12}, "Bo");
    GunWeapon& ar = s.arm<GunWeapon>(shooter, "ar");
    const int light_before = shooter.ammo_of(Ammo::light);
    std::vector<std::string> feed;
    s.fx->kill_feed.connect(s.fx, [&](const std::string& text, const Color&) { feed.push_back(text); });
    Fighter* killer = nullptr;
    int deaths = 0;
    target.died.connect(s.fx, [&](Fighter&, Fighter* k) {
        killer = k;
        ++deaths;
    });
    s.steps(2);  // both settle on the floor

    const int steps = s.steps_until(
        [&] {
            test::CombatStage::aim_at(shooter, test::CombatStage::chest(target));
            shooter.intents.in_fire = true;
            return !target.alive;
        },
        600);
    ASSERT_GT(steps, 0) << "the target never fell";

    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killer, &shooter);
    EXPECT_EQ(shooter.kills, 1);
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0], "Ava eliminated Bo");
    // Body hits of 19: the sixth kills (a head hit would take 28.5). Each shot left the
    // magazine, none left the pool: no reload was needed.
    const int shots = 30 - ar.magazine();
    EXPECT_GE(shots, 4);
    EXPECT_LT(shots, 30);
    EXPECT_GE(shooter.damage_dealt, 100.0);
    EXPECT_EQ(shooter.ammo_of(Ammo::light), light_before);
    EXPECT_TRUE(shooter.alive);
    EXPECT_DOUBLE_EQ(shooter.hp, 100.0);
}

// The target's health after every step of two seconds of smg fire at 15 m, where the scatter
// decides which rounds hit.
std::vector<double> smg_burst_trace() {
    test::CombatStage s;
    Fighter& shooter = s.fighter({0, 0, 0}, "Ava");
    Fighter& target = s.fighter({0, 0, -15}, "Bo");
    s.arm<GunWeapon>(shooter, "smg");
    s.steps(2);
    std::vector<double> trace;
    for (int i = 0; i < 120; ++i) {
        test::CombatStage::aim_at(shooter, test::CombatStage::chest(target));
        shooter.intents.in_fire = true;
        s.steps(1);
        trace.push_back(target.hp + target.shield);
    }
    return trace;
}

TEST(Duel, ScatterIsTheSameEveryRun) {
    const std::vector<double> first = smg_burst_trace();
    EXPECT_EQ(smg_burst_trace(), first);
    EXPECT_LT(first.back(), 100.0);
}

TEST(Duel, KillFeedLinesByCause) {
    test::CombatStage s;
    Fighter& ava = s.fighter({0, 0, 0}, "Ava");
    Fighter& bo = s.fighter({5, 0, 0}, "Bo");
    Fighter& cy = s.fighter({10, 0, 0}, "Cy");
    std::vector<std::string> feed;
    s.fx->kill_feed.connect(s.fx, [&](const std::string& text, const Color&) { feed.push_back(text); });
    s.steps(1);
    bo.take_damage(30, &ava, {});
    bo.take_storm_damage(500);  // hurt by Ava before
    cy.take_storm_damage(500);
    EXPECT_EQ(feed, (std::vector<std::string>{"Bo was finished by the storm", "Cy was lost to the storm"}));
}

}  // namespace
}  // namespace zd::game
