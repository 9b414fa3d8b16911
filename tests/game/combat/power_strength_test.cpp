// The strength power: growing while it charges, the fists (quick and charged punches), the
// ground smash, the air slam, and shrinking back when it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/mesh_instance.h"
#include "game/combat/power_strength.h"
#include "game/world/built_piece.h"
#include "game/world/destructible.h"
#include "power_stage.h"

namespace zd::game::test {
namespace {

// A titan whose power is active at the origin, facing -z.
struct Titan : PowerStage {
    Fighter& f = fighter({0, 0, 0}, "Titan");
    PowerStrength& core;

    explicit Titan(bool single_use = false) : core(powered<PowerStrength>(f, "core_strength", single_use)) {
        EXPECT_GT(activate(f, core), 0);
    }
    // Holds fire for `seconds`, lets go and waits for the strike.
    void punch(double seconds) {
        f.intents.in_fire = true;
        steps(std::max(1, steps_for(seconds)));
        f.intents.in_fire = false;
        steps(steps_for(PowerStrength::PUNCH_DELAY) + 2);
    }
    void smash(double seconds) {
        f.intents.in_aim = true;
        steps(std::max(1, steps_for(seconds)));
        f.intents.in_aim = false;
        steps(steps_for(PowerStrength::IMPACT_DELAY) + 2);
    }
    // A fresh target at `at`.
    Fighter& target(const glm::vec3& at) { return fighter(at, "Target"); }
};

// What a blast of radius r and damage d gives a fighter standing `x` metres from its centre.
double blast_at(double x, double r, double d) {
    const double dist = glm::length(glm::vec3(static_cast<float>(x), 0.9f, 0.0f));
    return d * std::clamp(1.0 - dist / r, 0.25, 1.0);
}

TEST(PowerStrength, ChargingBrakesAndGrowsTheTitanThenItFightsSlowerAndTougher) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto& core = s.powered<PowerStrength>(f, "core_strength");
    f.velocity = {6, 0, 0};
    f.intents.in_fire = true;
    s.steps(1);
    f.intents.in_fire = false;
    EXPECT_EQ(f.power_mode, "charge_strength");
    EXPECT_TRUE(f.has_movement_override());
    s.steps(steps_for(0.45) - 1);
    EXPECT_NEAR(f.power_scale, 1.14f, 0.01f);  // half way through the smooth growth
    EXPECT_NEAR(f.velocity.x, 0.0f, 1e-4f);
    ASSERT_GT(s.steps_until([&] { return core.state == CoreState::active; }), 0);
    EXPECT_FLOAT_EQ(f.power_scale, PowerStrength::MAX_SCALE);
    EXPECT_NEAR(f.body_height(), Fighter::HEIGHT * 1.28f, 1e-4f);
    EXPECT_EQ(f.power_mode, "strength");
    EXPECT_FALSE(f.has_movement_override());
    EXPECT_TRUE(f.weapons_blocked());
    EXPECT_DOUBLE_EQ(f.resist_extra, 0.35);
    EXPECT_DOUBLE_EQ(f.speed_mult_extra, 0.9);
    EXPECT_EQ(core.ribbons().size(), 2u);
    s.steps(1);
    ASSERT_NE(core.shell(), nullptr);
    EXPECT_FLOAT_EQ(core.shell()->scale().y, PowerStrength::MAX_SCALE);  // the shell grows with the body
    const DamageResult r = f.take_damage(40.0, nullptr, f.global_position());
    EXPECT_DOUBLE_EQ(r.dealt, 26.0);
}

TEST(PowerStrength, AQuickPunchDealsFortyFiveInAConeOfFourPointSixMetres) {
    Titan t;
    Fighter& in_reach = t.target({0, 0, -4.4f});
    Fighter& too_far = t.target({0, 0, -4.8f});
    Fighter& aside = t.target({-4, 0, -1.5f});  // about 70 degrees off the aim
    t.punch(0.1);
    EXPECT_DOUBLE_EQ(in_reach.hp, 55.0);
    EXPECT_DOUBLE_EQ(too_far.hp, 100.0);
    EXPECT_DOUBLE_EQ(aside.hp, 100.0);
    EXPECT_NEAR(in_reach.stun_t, 0.15 - 2 * DT, 0.02);
    // Released again within the punch cooldown: nothing.
    Fighter& next = t.target({0, 0, -2});
    t.punch(0.05);
    EXPECT_DOUBLE_EQ(next.hp, 100.0);
    t.steps(steps_for(PowerStrength::PUNCH_CD));
    t.punch(0.05);
    EXPECT_DOUBLE_EQ(next.hp, 55.0);
    EXPECT_EQ(t.core.state, CoreState::active);  // fire never ends the power
}

TEST(PowerStrength, AChargedPunchGrowsWithTheHoldUpToOneHundredAndFifteen) {
    struct Case {
        double hold, damage;
        float distance;
    };
    // Reach 4.8 × 1.28 = 6.1 m; full at 1.4 s of holding.
    for (const Case c : {Case{1.4, 115.0, 6.0f}, Case{1.0, 102.5, 5.0f}, Case{2.5, 115.0, 3.0f}}) {
        Titan t;
        Fighter& v = t.target({0, 0, -c.distance});
        v.max_shield = v.shield = 100.0;
        t.punch(c.hold);
        EXPECT_NEAR(200.0 - v.hp - v.shield, c.damage, 0.05) << c.hold;
        EXPECT_NEAR(v.stun_t, 0.5 - 2 * DT, 0.02);
    }
    Titan t;
    Fighter& beyond = t.target({0, 0, -6.3f});
    t.punch(1.4);
    EXPECT_DOUBLE_EQ(beyond.hp, 100.0);
}

TEST(PowerStrength, AGroundSmashReachesElevenMetresFullyChargedAndSixAndAHalfAtOnce) {
    struct Case {
        double hold, radius, damage;
    };
    // Released at once it has charged for two steps: the press and the release.
    for (const Case c : {Case{1.3, 11.0, 100.0}, Case{0.0, 6.5 + 4.5 * 2 * DT / 1.2, 55.0 + 45.0 * 2 * DT / 1.2}}) {
        Titan t;
        Fighter& near = t.target({0, 0, 3});
        Fighter& inside = t.target({static_cast<float>(c.radius) - 1.2f, 0, 0});
        Fighter& outside = t.target({static_cast<float>(c.radius) + 0.3f, 0, 0});
        t.smash(c.hold);
        EXPECT_NEAR(100.0 - near.hp, blast_at(3.0, c.radius, c.damage), 0.05) << c.hold;
        EXPECT_LT(inside.hp, 100.0);
        EXPECT_DOUBLE_EQ(outside.hp, 100.0);
        EXPECT_GT(near.stun_t, 0.5);
        // Its own blast: half where it stands, less its resistance.
        EXPECT_NEAR(100.0 - t.f.hp, blast_at(0.0, c.radius, c.damage) * 0.5 * 0.65, 0.05);
    }
}

TEST(PowerStrength, WhileASmashChargesTheTitanSlowsAndTheImpactWaitsForTheRelease) {
    Titan t;
    Fighter& v = t.target({0, 0, 4});
    t.f.intents.in_aim = true;
    t.steps(30);
    EXPECT_TRUE(t.core.smash_charging());
    EXPECT_NEAR(t.core.smash_charge(), 30 * DT / 1.2, 1e-9);
    EXPECT_DOUBLE_EQ(t.f.speed_mult_extra, 0.35);
    t.f.intents.in_aim = false;
    t.steps(1);
    EXPECT_DOUBLE_EQ(t.f.speed_mult_extra, 0.9);
    t.steps(steps_for(PowerStrength::IMPACT_DELAY) - 2);
    EXPECT_DOUBLE_EQ(v.hp, 100.0);
    t.steps(2);
    EXPECT_LT(v.hp, 100.0);
}

TEST(PowerStrength, AnAirSlamHitsHarderAfterALongerFall) {
    struct Case {
        float height;
        double power;
    };
    for (const Case c : {Case{13.0f, 1.4}, Case{7.0f, 1.0}}) {
        Titan t;
        t.f.set_global_position({0, c.height, 0});
        t.steps(1);
        ASSERT_FALSE(t.f.is_on_floor());
        const double radius = 6.5 + 4.5 * c.power, damage = 55.0 + 45.0 * c.power;
        Fighter& v = t.target({5, 0, 0});
        t.f.intents.in_aim = true;
        t.steps(1);
        t.f.intents.in_aim = false;
        EXPECT_TRUE(t.core.diving());
        EXPECT_FLOAT_EQ(t.f.velocity.y, -46.0f);
        ASSERT_GT(t.steps_until([&] { return !t.core.diving(); }, 120), 0);
        EXPECT_NEAR(100.0 - v.hp, blast_at(5.0, radius, damage), 0.2) << c.height;
    }
}

TEST(PowerStrength, BlowsSmashPropsAndBreakBuiltPiecesInOne) {
    Titan t;
    Destructible* crate = Destructible::make(t.tree.root(), PropType::crate, {0, 0, -3});
    BuiltPiece* wall =
        BuiltPiece::make(t.tree.root(), PieceKind::wall, Transform3(glm::mat3(1.0f), {0, 0, -5.5f}), "k");
    ASSERT_NE(wall, nullptr);
    const Weak<Destructible> crate_left(crate);
    const Weak<BuiltPiece> wall_left(wall);
    t.punch(0.05);
    EXPECT_EQ(crate_left.get(), nullptr);  // broken, and gone at the frame's end
    EXPECT_EQ(wall_left.get(), nullptr);
}

TEST(PowerStrength, APunchWhosePowerEndsDuringItsWindUpStrikesNothing) {
    Titan t;
    Fighter& v = t.target({0, 0, -2});
    t.f.intents.in_fire = true;
    t.steps(1);
    t.f.intents.in_fire = false;
    t.steps(1);  // thrown
    t.tap_reload(t.f);
    EXPECT_EQ(t.core.state, CoreState::cooldown);
    t.steps(steps_for(0.5));
    EXPECT_DOUBLE_EQ(v.hp, 100.0);
}

TEST(PowerStrength, ReloadEndsItAndTheTitanShrinksBackInHalfASecond) {
    for (const bool orb : {false, true}) {
        Titan t(orb);
        Weak<PowerStrength> core(&t.core);
        t.tap_reload(t.f);
        EXPECT_DOUBLE_EQ(t.f.resist_extra, 0.0);
        EXPECT_DOUBLE_EQ(t.f.speed_mult_extra, 1.0);
        EXPECT_GT(t.f.power_scale, 1.2f);
        t.steps(steps_for(0.25));
        EXPECT_NEAR(t.f.power_scale, 1.14f, 0.02f) << orb;
        // A spent orb is gone by now; the shrinking goes on without it.
        EXPECT_EQ(core.get() == nullptr, orb);
        t.steps(steps_for(0.25) + 2);
        EXPECT_FLOAT_EQ(t.f.power_scale, 1.0f) << orb;
        EXPECT_NEAR(t.f.body_height(), Fighter::HEIGHT, 1e-5f);
    }
}

TEST(PowerStrength, ADeathMidShrinkLeavesTheNormalSize) {
    Titan t;
    t.tap_reload(t.f);
    t.steps(5);
    t.f.take_damage(1000.0, nullptr, t.f.global_position());
    t.steps(10);
    EXPECT_FLOAT_EQ(t.f.power_scale, 1.0f);
}

}  // namespace
}  // namespace zd::game::test
