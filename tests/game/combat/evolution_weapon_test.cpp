// The evolving rifle: its thresholds and level-ups, the bolts of each level, the nova, the HUD
// record, the mastery it earns (only the local player's), and what the network may set.
#include "game/combat/evolution_weapon.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat_stage.h"
#include "game/core/save.h"
#include "game/core/upgrades.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

using test::CombatStage;

// The upright rings of level-ups (4.5 m) in the order they were raised, by colour.
struct LevelUpRings {
    // Listens to the mirrored effect calls and keeps those named "ring" whose third argument is
    // 4.5; the second argument holds the colour's four channels. The callback captures this, so
    // the object must stay where it is while effects are raised.
    explicit LevelUpRings(Fx& fx) {
        fx.mirror = [this](const FxCall& call) {
            if (call.name == "ring" && call.args[2] == 4.5)
                colors.push_back(Color(call.args[1][0], call.args[1][1], call.args[1][2], call.args[1][3]));
        };
    }
    std::vector<Color> colors;
};

TEST(EvolutionWeapon, TheFactoryMakesItWithTheRowsThresholds) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    EvolutionWeapon& evo = s.arm<EvolutionWeapon>(f, "genesis");
    EXPECT_EQ(evo.level, 0);
    // Entry n is the total damage at which level n begins. Levels count from 0 here, but the HUD
    // shows them from 1.
    EXPECT_EQ(evo.levels, (std::array<double, 6>{0, 100, 260, 500, 850, 1300}));
    EXPECT_EQ(evo.magazine(), 30);
    EXPECT_EQ(evo.ammo_type, Ammo::energy);
}

TEST(EvolutionWeapon, DamageDealtClimbsTheThresholds) {
    CombatStage s;
    LevelUpRings rings(*s.fx);
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& victim = s.fighter({0, 0, -5});
    EvolutionWeapon& evo = s.arm<EvolutionWeapon>(f, "genesis");
    evo.on_damage_dealt(99, victim, false, false);
    EXPECT_EQ(evo.level, 0);
    Record hud = evo.hud_info();
    EXPECT_EQ(hud["evo_name"], "Spark");
    EXPECT_EQ(hud["evo_level"], 1);
    // 99 of the 100 needed for the next level.
    EXPECT_NEAR(hud["evo_progress"].get<double>(), 0.99, 1e-12);
    EXPECT_EQ(hud["evo_next"], 100.0);
    EXPECT_TRUE(rings.colors.empty());
    // Brings the total to exactly 100: reaching a threshold is enough, it need not be passed.
    evo.on_damage_dealt(1, victim, false, false);
    EXPECT_EQ(evo.level, 1);
    EXPECT_EQ(evo.hud_info()["evo_name"], "Flare");
    ASSERT_EQ(rings.colors.size(), 1u);

    // One big hit from the start climbs two levels, each with its own level-up.
    CombatStage t;
    LevelUpRings big(*t.fx);
    Fighter& g = t.fighter({0, 0, 0});
    EvolutionWeapon& fresh = t.arm<EvolutionWeapon>(g, "genesis");
    // 300 passes both 100 and 260 but not 500, so the rifle stops at level 2. The victim stands on
    // the other stage, which does not matter for counting the damage.
    fresh.on_damage_dealt(300, victim, true, false);
    EXPECT_EQ(fresh.level, 2);
    hud = fresh.hud_info();
    EXPECT_EQ(hud["evo_name"], "Blaze");
    EXPECT_EQ(hud["evo_level"], 3);
    // The bar covers only the current level's span: 300 is 40 past 260, and the next threshold
    // lies 240 above it.
    EXPECT_NEAR(hud["evo_progress"].get<double>(), 40.0 / 240.0, 1e-12);
    // The rings come in climbing order, each in the colour of the level just reached, so a skipped
    // level would show here.
    EXPECT_EQ(big.colors, (std::vector<Color>{EvolutionWeapon::COLORS[1], EvolutionWeapon::COLORS[2]}));
    // The top: full bar, the last threshold as the next.
    fresh.on_damage_dealt(5000, victim, false, false);
    hud = fresh.hud_info();
    EXPECT_EQ(fresh.level, 5);
    EXPECT_EQ(hud["evo_name"], "Genesis");
    EXPECT_EQ(hud["evo_level"], 6);
    EXPECT_TRUE(hud["evo_max"].get<bool>());
    EXPECT_EQ(hud["evo_progress"], 1.0);
    EXPECT_EQ(hud["evo_next"], 1300.0);
    // 300 + 5000: the total goes on growing past the last threshold, and the flags passed with the
    // first hit did not change its amount.
    EXPECT_EQ(hud["evo_damage"], 5300.0);
    EXPECT_TRUE(hud["evo"].get<bool>());
}

// Fires one volley at each level and checks damage, blast and size. At level 2, for example, 14 ×
// 1.16 = 16.24; applying the factor a second time on the way to the projectile would show at once.
// Size grows by 0.025 a level, and splash starts at level 2 and grows by 0.3.
TEST(EvolutionWeapon, BoltsByLevelCarryTheFactorOnce) {
    struct Case {
        int level;
        double damage, splash, size;
        int bolts;
        double spread_deg;
    };
    // 14 × the level's factor; from the third level the factor already holds the 0.8.
    for (const Case& c : {Case{0, 14.0, 0.0, 0.1, 1, 0}, Case{1, 18.2, 0.0, 0.125, 1, 0},
                          Case{2, 16.24, 1.8, 0.15, 1, 0}, Case{3, 17.92, 2.1, 0.175, 1, 0},
                          Case{4, 19.04, 2.4, 0.2, 2, 1.4}, Case{5, 21.28, 2.7, 0.225, 3, 2.2}}) {
        CombatStage s;
        // Without random scatter, the angles between the bolts come from the fan alone and can be
        // compared closely.
        s.set_rule(RuleKey::spread, 0.0);
        Fighter& f = s.fighter({0, 0, 0});
        EvolutionWeapon& evo = s.arm<EvolutionWeapon>(f, "genesis");
        // Written directly, so no damage has to be dealt first to reach the level.
        evo.level = c.level;
        s.steps(1);
        CombatStage::aim_at(f, {0, 1.4f, -30});
        f.intents.in_fire = true;
        s.steps(1);
        const std::vector<Projectile*> shots = s.projectiles();
        // An assertion that ends the test, because front and back are read further down and need
        // at least one projectile.
        ASSERT_EQ(static_cast<int>(shots.size()), c.bolts) << "level " << c.level;
        for (const Projectile* p : shots) {
            EXPECT_NEAR(p->damage, c.damage, 1e-9) << "level " << c.level;
            EXPECT_NEAR(p->opt.splash, c.splash, 1e-9) << "level " << c.level;
            EXPECT_NEAR(p->opt.size, c.size, 1e-9) << "level " << c.level;
            EXPECT_EQ(p->kind, ProjectileKind::bolt);
            EXPECT_DOUBLE_EQ(p->speed, 60.0);
            EXPECT_EQ(p->color, EvolutionWeapon::COLORS[static_cast<std::size_t>(c.level)]);
            EXPECT_DOUBLE_EQ(p->opt.turn_rate, c.level == 5 ? 1.4 : 0.0);
        }
        // The first and last bolts are the outer ones, so their angle is the spacing times the
        // gaps: 2.2 × 2 = 4.4 degrees for three bolts, 1.4 for two. The clamp keeps a dot product
        // rounded just above 1 from turning acos into NaN.
        if (c.bolts > 1) {
            const glm::vec3 a = glm::normalize(shots.front()->vel), b = glm::normalize(shots.back()->vel);
            const double apart =
                std::acos(std::clamp<double>(glm::dot(a, b), -1, 1)) * 180.0 / 3.14159265358979;
            EXPECT_NEAR(apart, c.spread_deg * (c.bolts - 1), 1e-3) << "level " << c.level;
            EXPECT_NEAR(a.y, b.y, 1e-6) << "turned about the vertical only";
        }
    }
}

TEST(EvolutionWeapon, TopLevelBoltsHomeOnTheFighterNearestFortyMetresAhead) {
    CombatStage s;
    s.set_rule(RuleKey::spread, 0.0);
    Fighter& f = s.fighter({0, 0, 0});
    // 5 m to the side of the point 40 m ahead. The other fighter stands right on the aim line and
    // is still not chosen, so distance from that point decides, not the angle to the line.
    Fighter& near = s.fighter({5, 0, -40});
    s.fighter({0, 0, -70});  // 30 m past the point: out of reach
    EvolutionWeapon& evo = s.arm<EvolutionWeapon>(f, "genesis");
    evo.level = 5;
    s.steps(1);
    CombatStage::aim_at(f, {0, 1.4f, -40});
    f.intents.in_fire = true;
    s.steps(1);
    const std::vector<Projectile*> shots = s.projectiles();
    ASSERT_EQ(shots.size(), 3u);
    // All three bolts of the volley share one target.
    for (const Projectile* p : shots) EXPECT_EQ(p->opt.target.get(), &near);
}

TEST(EvolutionWeapon, TheNovaFromTheFifthLevelHurtsAroundAndHalfTheHolder) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& other = s.fighter({0, 0, -3});
    EvolutionWeapon& evo = s.arm<EvolutionWeapon>(f, "genesis");
    s.steps(1);
    // Below the fifth level the aim button only aims.
    evo.level = 3;
    f.intents.in_aim = true;
    s.steps(1);
    EXPECT_DOUBLE_EQ(other.hp, 100.0);
    // Minus one tells the HUD that there is no nova at this level; from level 4 on the value runs
    // from 0 for ready to 1.
    EXPECT_EQ(evo.hud_info()["alt"], -1.0);
    // The button has to come up first, since the nova goes off on a press and not while the button
    // stays down.
    f.intents.in_aim = false;
    s.steps(1);
    evo.level = 4;
    double self = 0.0;
    // Adds up the damage signals, so the holder's own share is measured as it arrives.
    f.damaged.connect(s.fx, [&](double a, Node*, const glm::vec3&) { self += a; });
    f.intents.in_aim = true;
    s.steps(1);
    // The holder's chest is 0.1 m from the centre: half of 45 × (1 − 0.1 / 8).
    EXPECT_NEAR(self, 0.5 * 45.0 * (1.0 - 0.1 / 8.0), 1e-4);
    // At about 3 m the share is 1 − 3 / 8, some 28 damage. The bound of 22.5 would fail if the
    // halving meant for the holder were applied to others too.
    EXPECT_LT(other.hp, 100.0 - 45.0 * 0.5);
    // Still the full 8 s after the step that fired: the cooldown starts to run down from the next
    // step.
    EXPECT_NEAR(evo.nova_cooldown(), 8.0, 1e-9);
    // Held, it does not fire again; pressed again while cooling down, neither.
    const double after = other.hp;
    s.steps(2);
    f.intents.in_aim = false;
    s.steps(1);
    f.intents.in_aim = true;
    s.steps(1);
    EXPECT_DOUBLE_EQ(other.hp, after);
}

// The rule doubles the real cooldown from 8 s to 16 s, but the readout still divides by the plain
// 8 and stops at 1.
TEST(EvolutionWeapon, TheAltReadoutIgnoresTheCooldownRule) {
    CombatStage s;
    s.set_rule(RuleKey::cd_mult, 2.0);
    Fighter& f = s.fighter({0, 0, 0});
    EvolutionWeapon& evo = s.arm<EvolutionWeapon>(f, "genesis");
    evo.level = 4;
    s.steps(1);
    EXPECT_EQ(evo.hud_info()["alt"], 0.0);  // ready
    f.intents.in_aim = true;
    s.steps(1);
    EXPECT_NEAR(evo.nova_cooldown(), 16.0, 1e-9);
    s.steps(7 * 60);
    // After 7 s, 9 are left: 9 / 8 is held at 1, so the bar stays full until the remaining time
    // drops below 8 s.
    EXPECT_EQ(evo.hud_info()["alt"], 1.0);
    // Put away, it still cools down.
    f.set_slot(2, WeaponFactory::create("pistol", f));
    f.select_slot(2);
    s.steps(5 * 60);
    // 16 − 7 − 5 = 4 s left. The last five passed with the pistol in hand, so the cooldown must
    // run for a weapon that is not selected.
    EXPECT_NEAR(evo.hud_info()["alt"].get<double>(), 4.0 / 8.0, 1e-6);
}

TEST(EvolutionWeapon, LevelPartsGrowOnTheModel) {
    // Extra parts per level: a barrel box, a glowing tip, two fins, a top sphere and rail, the halo.
    const int parts[] = {0, 1, 2, 4, 6, 7};
    for (int level = 0; level <= 5; ++level) {
        CombatStage s;
        Fighter& f = s.fighter({0, 0, 0});
        EvolutionWeapon& evo = s.arm<EvolutionWeapon>(f, "genesis");
        // The level arrives in a network record here, and the added parts must follow it as they
        // follow a level earned by damage.
        evo.net_set({{"x", {{"lv", level}}}});
        // The parts' node exists even at level 0, where it has no children.
        ASSERT_TRUE(evo.extras()) << level;
        EXPECT_EQ(static_cast<int>(evo.extras()->child_count()), parts[level]) << level;
        EXPECT_EQ(evo.extras()->find_child("Halo") != nullptr, level == 5) << level;
    }
}

// A stage with its own save file in a temporary directory. The tree owns the Save node and the
// pointer only refers to it. The stage and the directory are declared before save because its
// initialiser uses both.
struct Profile {
    CombatStage s;
    zd::test::TempDir dir;
    Save* save = s.tree.root()->add<Save>(dir.file("save.json"));
    Profile() { save->load_game(); }
};

TEST(EvolutionWeapon, OnlyTheLocalPlayersOwnDamageEarnsMastery) {
    enum class Holder { player, bot, remote_copy, shop_demo };
    for (const Holder who : {Holder::player, Holder::bot, Holder::remote_copy, Holder::shop_demo}) {
        Profile p;
        Fighter& f = p.s.fighter({0, 0, 0});
        Fighter& victim = p.s.fighter({0, 0, -5});
        // The shop's demo fighter is flagged as the player too, so this flag alone cannot decide
        // who earns mastery; the demo_fighters list has to rule it out.
        f.is_player = who == Holder::player || who == Holder::shop_demo;
        if (who == Holder::remote_copy) f.net_owner = 3;
        if (who == Holder::shop_demo) p.s.game.demo_fighters = {&f, &victim};
        EvolutionWeapon& evo = p.s.arm<EvolutionWeapon>(f, "genesis");
        // 120 passes the first threshold of 100, so each of the four holders reaches level 1.
        // Mastery takes the plain damage, 120, and only for the player.
        evo.on_damage_dealt(120, victim, false, false);
        EXPECT_EQ(evo.level, 1) << static_cast<int>(who) << ": every holder evolves";
        EXPECT_DOUBLE_EQ(p.save->mastery("genesis"), who == Holder::player ? 120.0 : 0.0)
            << static_cast<int>(who);
    }
}

TEST(EvolutionWeapon, MasteryPipsAndUpgradedThresholds) {
    Profile p;
    p.save->add_mastery("genesis", 7600);  // three whole 2500s
    p.save->give("genesis");
    // Three upgrades take a fifth off each threshold: 100 becomes 80 and 1300 becomes 1040. They
    // are set before the rifle is armed and show in its levels from the start.
    Upgrades::set_level("genesis", 3);
    Fighter& f = p.s.fighter({0, 0, 0});
    f.is_player = true;
    EvolutionWeapon& evo = p.s.arm<EvolutionWeapon>(f, "genesis");
    EXPECT_EQ(evo.levels, (std::array<double, 6>{0, 80, 208, 400, 680, 1040}));
    ASSERT_TRUE(evo.extras());
    // 7600 / 2500 gives 3 whole pips, and level 0 adds no parts of its own.
    EXPECT_EQ(evo.extras()->child_count(), 3u);
    p.save->add_mastery("genesis", 50000);
    // The total mastery would now give 23 pips. Reaching the lowered threshold of 80 raises the
    // rifle to level 1, after which the model shows the new mastery.
    evo.on_damage_dealt(80, f, false, false);
    EXPECT_EQ(evo.extras()->child_count(), 1u + 5u) << "a barrel box and at most five pips";
}

TEST(EvolutionWeapon, NetworkValuesAreRangeChecked) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    EvolutionWeapon& evo = s.arm<EvolutionWeapon>(f, "genesis");
    struct Case {
        // Kept as a record so that a row can send a string or a fraction as well as a whole
        // number.
        Record lv;
        int level;
    };
    // Out-of-range levels go to the nearest end, 4.7 loses its fraction and a string is not read
    // as a number. 1e300 has to be limited before it becomes an int, because converting a double
    // that does not fit is undefined in C++.
    for (const Case& c : {Case{3, 3}, Case{9, 5}, Case{-2, 0}, Case{"5", 0}, Case{4.7, 4}, Case{1e300, 5}}) {
        // Starts each row from 0, so the string row cannot pass or fail on a level left by the row
        // before.
        evo.level = 0;
        evo.net_set({{"x", {{"lv", c.lv}, {"pd", -40}, {"al", -1}}}});
        EXPECT_EQ(evo.level, c.level) << c.lv.dump();
        EXPECT_EQ(evo.progress_damage, 0.0);
        EXPECT_EQ(evo.nova_cooldown(), 0.0);
        const Record hud = evo.hud_info();  // reads the tables at the level
        EXPECT_EQ(hud["evo_name"], std::string(EvolutionWeapon::NAMES[static_cast<std::size_t>(c.level)]));
    }
    // Carries no level; the 5 expected next was left by the last row of the loop.
    evo.net_set({{"x", {{"pd", 321.5}, {"al", 2.5}}}});
    EXPECT_EQ(evo.level, 5) << "a missing level keeps the current one";
    EXPECT_EQ(evo.progress_damage, 321.5);
    EXPECT_EQ(evo.nova_cooldown(), 2.5);
    // What goes out uses the same keys as what comes in, so one peer's record can be fed to
    // another unchanged.
    const Record back = evo.net_get()["x"];
    EXPECT_EQ(back["lv"], 5);
    EXPECT_EQ(back["pd"], 321.5);
    EXPECT_EQ(back["al"], 2.5);
}

}  // namespace
}  // namespace zd::game
