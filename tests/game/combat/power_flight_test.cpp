// The flight power: hovering charge, launch blast, free flight and its boost, the fall and the
// landing shockwave.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/particles3d.h"
#include "game/combat/power_flight.h"
#include "power_stage.h"

namespace zd::game::test {
namespace {

// Drives a fighter with the flight core through charging, active, ending and cooldown, and checks
// motion, energy and blast damage on the way. Intents set on the fighter act only when the stage
// steps, so a press is set, stepped once and then released. Most tests reach free flight through
// activate(), which has already set off the launch blast, so health read later includes that loss.
// Ending a flight starts a fall, and cooldown follows on landing or on a time limit; ending during
// the charge goes straight to cooldown.
TEST(PowerFlight, ChargingHoversThenTheLaunchBlastsAndHurtsTheFlierByHalf) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& near = s.fighter({3, 0, 0});
    auto& core = s.powered<PowerFlight>(f, "core_flight");
    f.intents.in_fire = true;
    s.steps(1);
    f.intents.in_fire = false;
    EXPECT_TRUE(f.has_movement_override());
    s.steps(30);
    EXPECT_EQ(core.state, CoreState::charging);
    EXPECT_NEAR(f.global_position().y, 0.0f, 0.01f);
    ASSERT_GT(s.steps_until([&] { return core.state == CoreState::active; }), 0);
    EXPECT_EQ(f.power_mode, "fly");
    EXPECT_TRUE(f.fall_immune);
    EXPECT_GT(f.velocity.y, 20.0f);
    EXPECT_EQ(core.ribbons().size(), 4u);
    // 18 at 5.5 m with fall-off, halved for its own source: 0.9 m from its chest, about 7.5.
    EXPECT_NEAR(f.hp, 100.0 - 18.0 * (1.0 - 0.9 / 5.5) * 0.5, 0.05);
    // Blast distance is measured to the chest, 0.9 m up: sqrt(9 + 0.81) is about 3.13 m, so the
    // bystander loses about 7.75, unhalved.
    const double d = glm::length(glm::vec3(3, 0.9f, 0));
    EXPECT_NEAR(near.hp, 100.0 - 18.0 * (1.0 - d / 5.5), 0.05);
}

TEST(PowerFlight, FliesAtTwentyFourAndBoostsToFortyAtSeventeenEnergyASecond) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto& core = s.powered<PowerFlight>(f, "core_flight");
    ASSERT_GT(s.activate(f, core), 0);
    f.intents.in_move = {0.0f, 1.0f};
    s.steps(steps_for(2.0));
    EXPECT_NEAR(glm::length(f.velocity), PowerFlight::TOP_SPEED, 0.01);
    EXPECT_LT(f.velocity.z, -23.0f);  // along the aim, which faces -z
    f.intents.in_sprint = true;
    s.steps(1);
    EXPECT_TRUE(core.boosting());
    // Read one step after sprint is pressed, so the whole measured second is boosted: 9 for flying
    // plus 8.1 for the boost, 17.1 in all.
    const double e0 = core.energy;
    s.steps(steps_for(1.0));
    EXPECT_NEAR(glm::length(f.velocity), PowerFlight::BOOST_SPEED, 0.01);
    EXPECT_NEAR(e0 - core.energy, 9.0 + 0.9 * 9.0, 0.05);
    core.energy = 5.0;
    s.steps(1);
    EXPECT_FALSE(core.boosting());
    // The boost has only just cut out, so the expected value uses the present velocity instead of
    // either speed constant.
    EXPECT_NEAR(f.fov_extra, glm::length(f.velocity) * 0.35, 1e-3);
}

TEST(PowerFlight, BoostingAllTheWayLastsAboutFiveAndAHalfSecondsInsteadOfEleven) {
    struct Case {
        bool boost;
        double seconds;
    };
    // Plain flight spends 100 energy at 9 a second, about 11.1 s. A boosted one burns 95 at 17.1
    // until the boost cuts out at 5, then the last 5 at 9: about 5.56 + 0.56 = 6.1 s.
    for (const Case c : {Case{false, 100.0 / 9.0}, Case{true, 95.0 / 17.1 + 5.0 / 9.0}}) {
        PowerStage s;
        Fighter& f = s.fighter({0, 0, 0});
        auto& core = s.powered<PowerFlight>(f, "core_flight");
        ASSERT_GT(s.activate(f, core), 0);
        f.intents.in_move = {0.0f, 1.0f};
        f.intents.in_sprint = c.boost;
        const int flown = s.steps_until([&] { return core.state != CoreState::active; }, 2000);
        EXPECT_NEAR(flown * DT, c.seconds, 0.05) << c.boost;
        EXPECT_EQ(core.state, CoreState::ending);
        EXPECT_FALSE(f.has_movement_override());
        // Running dry gives movement back at once, but fall immunity has to outlast the flight
        // until the landing.
        EXPECT_TRUE(f.fall_immune);
    }
}

TEST(PowerFlight, TheFallEndsInALandingBlastThatGrowsWithTheFallingSpeed) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& below = s.fighter({0, 0, -3});
    auto& core = s.powered<PowerFlight>(f, "core_flight");
    ASSERT_GT(s.activate(f, core), 0);
    s.steps(steps_for(1.5));
    const double hp0 = f.hp;
    // The launch blast also reached this fighter, so its health is reset to count the landing
    // alone.
    below.hp = 100.0;
    s.tap_reload(f);
    ASSERT_EQ(core.state, CoreState::ending);
    EXPECT_EQ(f.power_mode, "");
    ASSERT_GT(s.steps_until([&] { return core.state == CoreState::cooldown; }), 0);
    EXPECT_FALSE(f.fall_immune);
    EXPECT_LT(f.hp, hp0 - 11.0);  // half of at least 22 less the fall-off, and no fall damage
    // At about 3.13 m a blast of 22 over 5 m would take about 8.2; losing more shows that the
    // falling speed added to it.
    EXPECT_LT(below.hp, 100.0 - 22.0 * (1.0 - glm::length(glm::vec3(0, 0.9f, 3)) / 5.0));
}

TEST(PowerFlight, AFlightEndedOverNothingLandsAfterEightSecondsOfFalling) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto& core = s.powered<PowerFlight>(f, "core_flight");
    ASSERT_GT(s.activate(f, core), 0);
    f.set_global_position({1000, 600, 0});  // high above nothing
    s.steps(2);
    s.tap_reload(f);
    ASSERT_EQ(core.state, CoreState::ending);
    const int fell = s.steps_until([&] { return core.state == CoreState::cooldown; }, 1000);
    // The tolerance is just over one step, and the floor check below shows that the time limit
    // ended the fall, not a landing.
    EXPECT_NEAR(fell * DT, PowerFlight::MAX_ENDING, 0.02);
    EXPECT_FALSE(f.is_on_floor());
}

TEST(PowerFlight, EndedWhileChargingItCoolsDownForThreeSeconds) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto& core = s.powered<PowerFlight>(f, "core_flight");
    core.begin();
    s.steps(10);
    core.end_power();
    EXPECT_EQ(core.state, CoreState::cooldown);
    // Nothing steps between end_power() and this check, so the cooldown still holds its full
    // starting value.
    EXPECT_DOUBLE_EQ(core.cooldown_left, PowerFlight::EARLY_END_COOLDOWN);
    EXPECT_EQ(f.power_mode, "");
    EXPECT_FALSE(f.has_movement_override());
    EXPECT_EQ(core.aura(), nullptr);
}

}  // namespace
}  // namespace zd::game::test
