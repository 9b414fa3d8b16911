// The framework every power shares, shown on the flight and speed cores: catalogue and
// upgraded numbers, the states and what moves between them, the HUD and network records, the
// single-use orb, and what a death takes away.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/combat/power_flight.h"
#include "game/combat/power_fx.h"
#include "game/combat/power_speed.h"
#include "game/combat/power_strength.h"
#include "game/combat/ribbon_trail.h"
#include "power_stage.h"

namespace zd::game::test {
namespace {

// Takes power cores through their life: ready, charging, active, for flight an ending while the
// fighter comes down, then cooldown and ready again, or used for a single-use orb. Some tests
// press fire and step the stage through these states. Others call begin and end_power directly, or
// write the state, to reach a cooldown at once. Rules set on the stage scale drain and cooldown,
// and the HUD and network records are read from the same fields the steps change.
TEST(PowerCore, TheFactoryMakesEachCoreWithItsCatalogueNumbers) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    struct Case {
        const char* id;
        double drain, cooldown;
        const char* color;
        bool (*is_kind)(const Weapon*);
    };
    const Case cases[] = {
        {"core_flight", 9.0, 25.0, "#7ad7ff", [](const Weapon* w) { return dynamic_cast<const PowerFlight*>(w) != nullptr; }},
        {"core_speed", 10.0, 20.0, "#ffe14a", [](const Weapon* w) { return dynamic_cast<const PowerSpeed*>(w) != nullptr; }},
        {"core_strength", 6.5, 25.0, "#ff8a3d",
         [](const Weapon* w) { return dynamic_cast<const PowerStrength*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<Weapon> w = WeaponFactory::create(c.id, f);
        // This has to stop the test on a wrong type or a null result, because the static_cast
        // below does no check of its own.
        ASSERT_TRUE(c.is_kind(w.get()));
        const auto& core = static_cast<const PowerCore&>(*w);
        EXPECT_EQ(core.state, CoreState::ready);
        EXPECT_DOUBLE_EQ(core.energy_max, 100.0);
        EXPECT_DOUBLE_EQ(core.energy, 100.0);
        EXPECT_DOUBLE_EQ(core.drain, c.drain);
        EXPECT_DOUBLE_EQ(core.cooldown_total, c.cooldown);
        EXPECT_EQ(core.color.to_hex(), c.color);
        EXPECT_TRUE(core.works_in_power_mode);
        EXPECT_FALSE(core.single_use);
    }
}

TEST(PowerCore, UpgradesSlowTheDrainFromLevelTwoAndShortenTheCooldownAtThree) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    struct Case {
        int level;
        double drain, cooldown;
    };
    // Level 2 multiplies the drain by 0.85 (9 × 0.85 = 7.65) and level 3 keeps that while it cuts
    // the cooldown to 25 × 0.8 = 20.
    for (const Case c : {Case{1, 9.0, 25.0}, Case{2, 7.65, 25.0}, Case{3, 7.65, 20.0}}) {
        PowerFlight core;
        core.setup(f, s.db->get_item("core_flight"), 0, 1.0, c.level);
        EXPECT_NEAR(core.drain, c.drain, 1e-9) << c.level;
        EXPECT_NEAR(core.cooldown_total, c.cooldown, 1e-9) << c.level;
    }
}

TEST(PowerCore, FireOnTheGroundChargesAndLocksTheSlotUntilTheCooldown) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    s.arm(f, "pistol", 2);
    auto& core = s.powered<PowerFlight>(f, "core_flight");
    f.intents.in_fire = true;
    s.steps(1);
    f.intents.in_fire = false;
    EXPECT_EQ(core.state, CoreState::charging);
    EXPECT_EQ(f.stat_powers, 1);
    EXPECT_EQ(f.power_mode, "charge_fly");
    ASSERT_NE(core.shell(), nullptr);
    ASSERT_NE(core.glow(), nullptr);
    EXPECT_EQ(core.shell()->name(), "PowerShell");
    EXPECT_EQ(core.glow()->name(), "PowerGlow");
    f.select_slot(2);
    EXPECT_EQ(f.selected, 1);  // locked while charging
    const int charge = s.steps_until([&] { return core.state == CoreState::active; });
    EXPECT_NEAR(charge, steps_for(PowerFlight::CHARGE_TIME), 1);
    f.select_slot(2);
    EXPECT_EQ(f.selected, 1);
    // A second press ends the active power early, but flight goes through ending first and not
    // straight to cooldown.
    s.tap_fire(f);
    EXPECT_EQ(core.state, CoreState::ending);
    f.select_slot(2);
    EXPECT_EQ(f.selected, 1);  // and while falling back down
    ASSERT_GT(s.steps_until([&] { return core.state == CoreState::cooldown; }), 0);
    EXPECT_EQ(core.shell(), nullptr);
    // The cooldown starts when the ending is over, not at the press that ended the power, so
    // nearly the full 25 s is still left here.
    EXPECT_NEAR(core.cooldown_left, 25.0, 0.05);
    f.select_slot(2);
    EXPECT_EQ(f.selected, 2);
}

TEST(PowerCore, FireDoesNothingInTheAirOrUnderAnotherPowerModeAndErrsDuringTheCooldown) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    f.is_player = true;
    auto& core = s.powered<PowerFlight>(f, "core_flight");
    f.power_mode = "car";
    s.tap_fire(f);
    EXPECT_EQ(core.state, CoreState::ready);
    // Cleared so that the next refusal can come from being in the air and not from the other mode.
    f.power_mode.clear();
    s.make_ground(0.0f);
    f.set_global_position({0, 80, 0});
    s.steps(1);
    f.phase = Phase::GLIDE;
    s.tap_fire(f);
    EXPECT_EQ(core.state, CoreState::ready);
    f.phase = Phase::GROUND;
    core.begin();
    core.end_power();
    EXPECT_EQ(core.state, CoreState::cooldown);
    // Listening starts after the power has begun and ended, so the sound that is heard belongs to
    // the press during the cooldown.
    s.listen();
    s.tap_fire(f);
    EXPECT_TRUE(s.heard("error"));
    EXPECT_EQ(core.state, CoreState::cooldown);
}

TEST(PowerCore, TheHudShowsTheSecondsOfEnergyLeftAtTheBaseDrain) {
    for (const double cd_mult : {1.0, 0.5}) {
        PowerStage s;
        Fighter& f = s.fighter({0, 0, 0});
        auto& core = s.powered<PowerFlight>(f, "core_flight");
        s.set_rule(RuleKey::cd_mult, cd_mult);
        ASSERT_GT(s.activate(f, core), 0);
        const Record hud = core.hud_info();
        EXPECT_EQ(rec_str(hud, "state"), "active");
        EXPECT_TRUE(rec_bool(hud, "power"));
        EXPECT_EQ(rec_int(hud, "ammo"), -1);
        EXPECT_EQ(rec_int(hud, "reserve"), -1);
        EXPECT_DOUBLE_EQ(rec_num(hud, "energy"), 1.0);
        EXPECT_EQ(rec_str(hud, "color"), "#7ad7ff");
        // The rule scales the drain too: 100 / (9 × 1.0) is about 11.1 s, and 100 / (9 × 0.5)
        // about 22.2 s. The HUD value has to include the rule, or it would be wrong by a factor of
        // two in the second case.
        EXPECT_NEAR(rec_num(hud, "remaining"), 11.1 / cd_mult, 0.03) << cd_mult;
        EXPECT_EQ(rec_num(hud, "cooldown"), 0.0);
        // The energy lasts as long as the HUD said.
        const int active = s.steps_until([&] { return core.state != CoreState::active; }, 2000);
        EXPECT_NEAR(active * DT, 100.0 / 9.0 / cd_mult, 0.05);
    }
}

TEST(PowerCore, ALoadoutCoreComesBackReadyInTheBackgroundAndAnOrbIsGoneWhenItsPowerEnds) {
    PowerStage s;
    Fighter& keeper = s.fighter({0, 0, 0});
    Fighter& spender = s.fighter({20, 0, 0});
    s.arm(keeper, "pistol", 2);
    s.arm(spender, "pistol", 2);
    auto& loadout = s.powered<PowerSpeed>(keeper, "core_speed");
    auto& orb = s.powered<PowerSpeed>(spender, "core_speed", true);
    // A plain reference cannot tell whether the orb is gone; the weak handle turns null when it is
    // destroyed.
    Weak<PowerSpeed> orb_handle(&orb);
    loadout.begin();
    orb.begin();
    s.steps(steps_for(1.0));
    loadout.end_power();
    orb.end_power();
    // The slot is emptied at once, but the orb itself lives until the next step, so its state can
    // still be read here. After that step the reference must not be used.
    EXPECT_EQ(orb.state, CoreState::used);
    EXPECT_EQ(spender.slot(1), nullptr);
    EXPECT_EQ(spender.selected, 2);
    s.steps(1);
    EXPECT_EQ(orb_handle.get(), nullptr);

    // A core in cooldown lets go of the slot. From here on the pistol is in hand, so the recovery
    // below runs in the background.
    keeper.select_slot(2);
    ASSERT_EQ(keeper.selected, 2);
    EXPECT_EQ(loadout.state, CoreState::cooldown);
    EXPECT_NEAR(loadout.energy, 97.0, 0.5);  // 0.3 s of running at 10 a second
    EXPECT_NEAR(rec_num(loadout.hud_info(), "cooldown"), 1.0, 0.002);
    s.steps(steps_for(10.0));
    EXPECT_NEAR(rec_num(loadout.hud_info(), "cooldown"), 0.5, 0.01);
    // The HUD gives the cooldown as a share of its 20 s: 1.0, then 0.5 after 10 s. The extra step
    // covers rounding in the sum of the steps.
    s.steps(steps_for(10.0) + 1);
    EXPECT_EQ(loadout.state, CoreState::ready);
    EXPECT_DOUBLE_EQ(loadout.energy, 100.0);
}

TEST(PowerCore, TheEnergyRegenRuleSpeedsTheCooldownAndCdMultLengthensIt) {
    struct Case {
        double regen, cd_mult, seconds;
    };
    // The wait is 20 × cd_mult / regen: 20 / 2 = 10 s and 20 × 1.5 = 30 s.
    for (const Case c : {Case{1.0, 1.0, 20.0}, Case{2.0, 1.0, 10.0}, Case{1.0, 1.5, 30.0}}) {
        PowerStage s;
        Fighter& f = s.fighter({0, 0, 0});
        auto& core = s.powered<PowerSpeed>(f, "core_speed");
        s.set_rule(RuleKey::energy_regen, c.regen);
        s.set_rule(RuleKey::cd_mult, c.cd_mult);
        core.begin();
        // Ending in the same step it began skips the charge, so the count below covers the
        // cooldown alone.
        core.end_power();
        const int waited = s.steps_until([&] { return core.state == CoreState::ready; }, 3000);
        EXPECT_NEAR(waited * DT, c.seconds, 0.03) << c.regen << " " << c.cd_mult;
    }
}

TEST(PowerCore, BelowAQuarterOfItsEnergyTheShellFlickersAndCracklesUnlessTheQualityIsLow) {
    for (const char* quality : {"medium", "low"}) {
        PowerStage s;
        s.game.quality_name = quality;
        Fighter& f = s.fighter({0, 0, 0});
        auto& core = s.powered<PowerStrength>(f, "core_strength");
        ASSERT_GT(s.activate(f, core), 0);
        s.steps(steps_for(1.0));
        const auto tracers_lit = [&] {
            int n = 0;
            for (int i = 0; i < Fx::TRACER_POOL; ++i) n += s.fx->tracer_node(i)->visible();
            return n;
        };
        float high = 0.0f;
        int lit = 0;
        const auto watch = [&] {
            high = lit = 0;
            // Flicker and crackle come and go, so the peak over 30 steps is kept and not the last
            // value.
            for (int i = 0; i < 30; ++i) {
                s.steps(1);
                high = std::max(high, PowerFx::shell_strength(core.shell()));
                lit = std::max(lit, tracers_lit());
            }
        };
        watch();
        EXPECT_LE(high, 0.75f + 1e-4f);
        EXPECT_EQ(lit, 0);
        // 20 of 100 is under the quarter. Half a second at a drain of 6.5 takes about 3 more, so
        // the power stays active for the whole watch.
        core.energy = 20.0;
        watch();
        EXPECT_GT(high, 0.76f);
        // Low quality drops the crackle of tracers but not the flicker, which the line above
        // expects at both settings.
        EXPECT_EQ(lit > 0, std::string(quality) != "low") << quality;
    }
}

TEST(PowerCore, ADeathTakesShellGlowAuraAndRibbonsAndGivesBackSpeedResistanceAndSize) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto& core = s.powered<PowerStrength>(f, "core_strength");
    ASSERT_GT(s.activate(f, core), 0);
    ASSERT_NE(core.aura(), nullptr);
    ASSERT_EQ(core.ribbons().size(), 2u);
    // Taken before the death because the core empties its list of ribbons afterwards, while the
    // ribbon itself lives on to fade.
    const Weak<RibbonTrail> ribbon = core.ribbons().front();
    EXPECT_FLOAT_EQ(f.power_scale, PowerStrength::MAX_SCALE);
    EXPECT_DOUBLE_EQ(f.resist_extra, 0.35);
    EXPECT_DOUBLE_EQ(f.speed_mult_extra, 0.9);
    f.take_damage(1000.0, nullptr, f.global_position());
    ASSERT_FALSE(f.alive);
    // The death starts the fade inside take_damage, before any step has run. The checks after the
    // step cover what the core itself gives back.
    ASSERT_NE(ribbon.get(), nullptr);
    EXPECT_TRUE(ribbon->fading());
    s.steps(1);
    EXPECT_EQ(core.shell(), nullptr);
    EXPECT_EQ(core.glow(), nullptr);
    EXPECT_EQ(core.aura(), nullptr);
    EXPECT_TRUE(core.ribbons().empty());
    EXPECT_FLOAT_EQ(f.power_scale, 1.0f);
    EXPECT_DOUBLE_EQ(f.resist_extra, 0.0);
    EXPECT_DOUBLE_EQ(f.speed_mult_extra, 1.0);
    EXPECT_FALSE(f.has_movement_override());
    EXPECT_EQ(core.state, CoreState::cooldown);
    // Compared exactly after one step, so the step that handles the death must set this value
    // without also counting it down.
    EXPECT_DOUBLE_EQ(core.cooldown_left, PowerCore::DEAD_COOLDOWN);
    EXPECT_FALSE(core.locks_switching);
}

TEST(PowerCore, TheNetworkRecordCarriesStateEnergyAndCooldownAndIsCheckedOnArrival) {
    PowerStage s;
    Fighter& server_side = s.fighter({0, 0, 0});
    Fighter& client_side = s.fighter({10, 0, 0});
    auto& sent = s.powered<PowerFlight>(server_side, "core_flight");
    auto& got = s.powered<PowerFlight>(client_side, "core_flight");
    // The fields are written directly, so the record is tested without running a power on the
    // sending side.
    sent.state = CoreState::cooldown;
    sent.energy = 40.0;
    sent.cooldown_left = 12.5;
    got.net_set(sent.net_get());
    EXPECT_EQ(got.state, CoreState::cooldown);
    EXPECT_DOUBLE_EQ(got.energy, 40.0);
    EXPECT_DOUBLE_EQ(got.cooldown_left, 12.5);
    EXPECT_TRUE(got.can_switch_away());

    // Switching is locked while the power runs, the landing included, as on the server.
    for (const char* st : {"charging", "active", "ending"}) {
        // This record has a state but no energy or cooldown. The loop leaves the core in ending
        // with its energy still 40, which the checks below rely on.
        got.net_set({{"x", {{"st", st}}}});
        EXPECT_FALSE(got.can_switch_away()) << st;
    }
    // A state this build does not know changes nothing; missing and broken values keep theirs.
    got.net_set({{"x", {{"st", "warp"}, {"en", "full"}}}});
    EXPECT_EQ(got.state, CoreState::ending);
    EXPECT_DOUBLE_EQ(got.energy, 40.0);
    // Numbers out of range are clamped and not refused: 1e9 becomes the maximum of 100, and −5
    // becomes 0.
    got.net_set({{"x", {{"st", "ready"}, {"en", 1e9}, {"cl", -5.0}}}});
    EXPECT_EQ(got.state, CoreState::ready);
    EXPECT_TRUE(got.can_switch_away());
    EXPECT_DOUBLE_EQ(got.energy, 100.0);
    EXPECT_DOUBLE_EQ(got.cooldown_left, 0.0);
}

TEST(PowerCore, TheCooldownShareStaysANumberWhenTheCooldownIsZero) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto& core = s.powered<PowerSpeed>(f, "core_speed");
    core.cooldown_total = 0.0;
    // With nothing left of a total of zero, a plain division would be 0 / 0, which is NaN. The
    // share has to come out as 0.
    core.net_set({{"x", {{"st", "cooldown"}, {"cl", 0.0}}}});
    const double share = rec_num(core.hud_info(), "cooldown", -1.0);
    EXPECT_TRUE(std::isfinite(share));
    EXPECT_EQ(share, 0.0);
    // The record names no state, so the core stays in cooldown. 3 s left of a total of zero must
    // read as a full share of 1, not as infinity.
    core.net_set({{"x", {{"cl", 3.0}}}});
    EXPECT_EQ(rec_num(core.hud_info(), "cooldown", -1.0), 1.0);
}

}  // namespace
}  // namespace zd::game::test
