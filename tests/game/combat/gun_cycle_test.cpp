/*
 * Steps the firing and reload logic of a gun at a sixtieth of a second, with numbers read from the
 * item catalogue and no stage or fighter around it. A small rig plays the holder: it owns the
 * cooldown, the ammo pool and the rules, passes them to the gun each step, and takes from the pool
 * the rounds the gun reports. Tests read the event bits a step returns and count steps until one
 * appears. The last tests cover the plain functions for scatter, usable directions, pellet
 * fall-off and blast shares.
 */
#include "game/combat/gun_cycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/rng.h"
#include "game/combat/aim_math.h"
#include "game/combat/hit_rules.h"
#include "game/core/db.h"

namespace zd::game {
namespace {

// Step counts in this file are a time × 60 rounded up, since a gun acts on the first step at or
// after the moment: 0.13 s is 7.8 steps, so 8.
constexpr double STEP = 1.0 / 60.0;

// Picks the class whose defaults fill gaps in a row. A kind not named here counts as plain, so a
// new special kind needs a line of its own.
GunClass class_of(const std::string& kind) {
    if (kind == "shotgun") return GunClass::shotgun;
    if (kind == "arc") return GunClass::arc;
    if (kind == "prism") return GunClass::prism;
    if (kind == "launcher") return GunClass::launcher;
    if (kind == "bow") return GunClass::bow;
    return GunClass::plain;
}

// The catalogue is built on the first call and shared by every test, so nothing may change it. The
// tuning comes back by value and can be altered freely.
GunTuning row_tuning(const std::string& id) {
    static Db db;
    const Record& item = db.get_item(id);
    return read_gun_tuning(item["stats"], class_of(rec_str(item, "kind")));
}

// Pins the catalogue's numbers. The step counts in later tests follow from them, so a change of
// balance in a row has to be carried through here and there.
TEST(GunTuning, CatalogueRows) {
    struct Case {
        const char* id;
        // The rate is the number of seconds between shots, so a smaller one fires faster.
        double dmg, rate;
        bool automatic;
        int mag;
        // Seconds for a whole magazine, except in a row that loads by shell, where it is the time
        // for one shell.
        double reload, spread, range;
        bool shell;
        int pellets;
        const char* sound;
    };
    for (const Case& c : {
             Case{"pistol", 20, 0.3, false, 12, 1.4, 0.8, 140, false, 8, "shoot_pistol"},
             Case{"smg", 11, 0.075, true, 30, 1.7, 2.4, 90, false, 8, "shoot_smg"},
             Case{"ar", 19, 0.13, true, 30, 2.0, 1.2, 170, false, 8, "shoot_ar"},
             Case{"shotgun", 9, 0.85, false, 6, 0.55, 5.5, 45, true, 9, "shoot_shotgun"},
             Case{"sniper", 88, 1.4, false, 5, 2.6, 0.05, 500, false, 8, "shoot_sniper"},
             Case{"launcher", 95, 1.4, false, 1, 2.6, 0.3, 300, false, 8, "shoot_launcher"},
             Case{"bow", 34, 0.25, false, 1, 0.5, 0.1, 260, false, 8, "shoot_pistol"},
             Case{"arc", 12, 0.18, true, 40, 1.8, 1.0, 60, false, 8, "arc_zap"},
             Case{"prism", 22, 0.42, false, 16, 2.0, 0.3, 90, false, 8, "prism_shot"},
         }) {
        const GunTuning t = row_tuning(c.id);
        EXPECT_EQ(t.dmg, c.dmg) << c.id;
        EXPECT_EQ(t.rate, c.rate) << c.id;
        EXPECT_EQ(t.automatic, c.automatic) << c.id;
        EXPECT_EQ(t.mag_size, c.mag) << c.id;
        EXPECT_EQ(t.reload, c.reload) << c.id;
        EXPECT_EQ(t.spread, c.spread) << c.id;
        EXPECT_EQ(t.range, c.range) << c.id;
        EXPECT_EQ(t.shell_reload, c.shell) << c.id;
        EXPECT_EQ(t.pellets, c.pellets) << c.id;
        EXPECT_EQ(t.shoot_sfx, c.sound) << c.id;
    }
    const GunTuning sniper = row_tuning("sniper");
    EXPECT_TRUE(sniper.scope);
    EXPECT_EQ(sniper.scope_spread, 0.05);
    // Tells a row that sets its own hip spread from one that does not. The sniper needs both
    // figures: 6 degrees from the hip and 0.05 through the scope.
    EXPECT_TRUE(sniper.has_hip_spread);
    EXPECT_EQ(sniper.hip_spread, 6.0);
    const GunTuning arc = row_tuning("arc");
    EXPECT_EQ(arc.chain, 2);
    EXPECT_EQ(arc.chain_range, 9.0);
    EXPECT_EQ(arc.chain_mult, 0.65);
    EXPECT_EQ(row_tuning("prism").bounces, 3);
    EXPECT_EQ(row_tuning("launcher").splash, 6.0);
    EXPECT_EQ(row_tuning("launcher").speed, 42.0);
    const GunTuning bow = row_tuning("bow");
    EXPECT_EQ(bow.dmg_full, 78.0);
    EXPECT_EQ(bow.charge, 0.9);
    EXPECT_EQ(bow.speed, 70.0);
}

// An empty record leaves every value to the class. The launcher's default of 90 differs from the
// 95 of its catalogue row, which shows that the row wins where it has a key.
TEST(GunTuning, ClassDefaultsFillMissingKeys) {
    const Record none = Record::object();
    const GunTuning plain = read_gun_tuning(none, GunClass::plain);
    EXPECT_EQ(plain.dmg, 10);
    EXPECT_EQ(plain.rate, 0.2);
    EXPECT_EQ(plain.reload, 1.5);
    EXPECT_EQ(plain.scope_spread, 0.1);
    EXPECT_FALSE(plain.scope);
    // Loading by shell, the shotgun gets 0.5 s for each shell instead of the plain 1.5 s for a
    // magazine.
    const GunTuning shotgun = read_gun_tuning(Record{{"shell_reload", true}}, GunClass::shotgun);
    EXPECT_EQ(shotgun.dmg, 9);
    EXPECT_EQ(shotgun.spread, 5.0);
    EXPECT_EQ(shotgun.range, 45.0);
    EXPECT_EQ(shotgun.reload, 0.5);
    EXPECT_EQ(read_gun_tuning(none, GunClass::arc).range, 60.0);
    EXPECT_EQ(read_gun_tuning(none, GunClass::prism).dmg, 22.0);
    EXPECT_EQ(read_gun_tuning(none, GunClass::launcher).dmg, 90.0);
    EXPECT_EQ(read_gun_tuning(none, GunClass::bow).speed, 70.0);
}

// A gun of a catalogue row held by a holder with an ammo pool, stepped at 1/60 s.
struct Rig {
    // Setup leaves the gun with a full magazine; tests that need fewer rounds write gun.mag
    // afterwards.
    explicit Rig(const std::string& id, int pool_rounds = 100) : tuning(row_tuning(id)), pool(pool_rounds) {
        gun.setup(tuning);
    }
    GunStep step(bool held, bool pressed = false) {
        // Lowered before the tick, so a shot can go off on the very step the wait ends. Stopping
        // at zero means idle time is not saved up for a faster second shot.
        cooldown = std::max(0.0, cooldown - STEP);
        GunStep s = gun.tick(STEP, held, pressed, cooldown, pool, rules);
        // The gun only reports what it took; the pool changes here, which keeps the two counts in
        // one place.
        pool -= s.ammo_taken;
        if (s.has(gun_shot)) {
            ++shots;
            // Called for its side effect, the bloom a shot adds; the angle itself is dropped.
            gun.take_spread({}, rules);
        }
        return s;
    }
    // Starts a reload outside a tick, with the same bookkeeping for the pool.
    GunStep reload() {
        GunStep s = gun.start_reload(pool, rules);
        pool -= s.ammo_taken;
        return s;
    }
    GunTuning tuning;
    GunCycle gun;
    RuleSet rules;
    int pool;
    double cooldown = 0.0;
    int shots = 0;
};

TEST(GunCycle, FireIntervalsByRow) {
    struct Case {
        const char* id;
        double seconds;
        int shots;  // held down, with fresh presses only at the start
    };
    for (const Case& c : {
             Case{"smg", 1.0, 12},    // 0.075 s is 4.5 steps: the next step after it, every 5
             Case{"ar", 1.0, 8},      // every 0.13 s, 8 steps
             Case{"arc", 1.0, 6},     // every 0.18 s
             Case{"pistol", 1.0, 1},  // semi-automatic: one per press
             Case{"sniper", 3.0, 1},
         }) {
        Rig r(c.id);
        r.step(true, true);
        // 60 steps in all for one second. The smg fires at steps 0, 5, up to 55, which is 12
        // shots; the ar at 0, 8, up to 56, which is 8. Rounding guards against 1 / STEP landing
        // just under a whole number.
        for (int i = 1; i < static_cast<int>(std::lround(c.seconds / STEP)); ++i) r.step(true);
        EXPECT_EQ(r.shots, c.shots) << c.id;
    }
    // Semi-automatic: a press per shot, no sooner than the interval. The launcher's one round
    // is kept by no_reload, so only its interval stands between two rockets.
    struct Pressed {
        const char* id;
        int steps;
    };
    for (const Pressed& c : {
             Pressed{"pistol", 18},    // 0.3 s
             Pressed{"shotgun", 51},   // 0.85 s
             Pressed{"prism", 26},     // 0.42 s is 25.2 steps
             Pressed{"launcher", 84},  // 1.4 s
         }) {
        Rig r(c.id);
        r.rules.set_flag(RuleKey::no_reload, true);
        int steps_between = 0;
        r.step(true, true);
        // The limit of 200 ends the loop if the gun never fires again, and the count then fails
        // the check.
        while (r.shots < 2 && steps_between < 200) {
            ++steps_between;
            // A fresh press on every step, so nothing but the interval can hold the shot back.
            r.step(true, true);
        }
        EXPECT_EQ(steps_between, c.steps) << c.id;
    }
    // The rule fire_rate divides the interval.
    Rig fast("ar");
    fast.rules.set(RuleKey::fire_rate, 2.0);
    fast.step(true, true);
    for (int i = 1; i < 60; ++i) fast.step(true);
    EXPECT_EQ(fast.shots, 15);  // 0.065 s, every 4 steps
}

TEST(GunCycle, MagazineEmptiesClicksOnceAndReloads) {
    Rig r("pistol", 5);
    for (int i = 0; i < 12; ++i) {
        // Skips the wait between shots, since only the magazine is of interest here.
        r.cooldown = 0.0;
        r.step(true, true);
        r.step(false);
    }
    EXPECT_EQ(r.shots, 12);
    EXPECT_EQ(r.gun.mag, 0);
    r.cooldown = 0.0;
    GunStep click = r.step(true, true);
    EXPECT_TRUE(click.has(gun_dry_click));
    // The pull on an empty magazine clicks and starts the reload in the same step.
    EXPECT_TRUE(click.has(gun_mag_reload));
    EXPECT_NEAR(r.gun.reload_total, 1.4, 1e-12);
    // The reload of 1.4 s takes 84 steps and only then the pool's 5 rounds.
    int steps = 0;
    GunStep s;
    while (!(s = r.step(true)).has(gun_reloaded) && steps < 200) ++steps;
    // The loop stops before counting the step that finished the reload, hence the 1 added: 1.4 ×
    // 60 = 84.
    EXPECT_EQ(steps + 1, 84);
    // The pool held fewer rounds than the 12 that fit, so it is emptied and the magazine stays
    // partly full.
    EXPECT_EQ(r.gun.mag, 5);
    EXPECT_EQ(r.pool, 0);
    EXPECT_FALSE(r.gun.reloading);
    r.step(false);  // the trigger comes up
    // Empty with an empty pool: one click per pull, no reload, no shot.
    for (int i = 0; i < 5; ++i) {
        r.cooldown = 0.0;
        r.step(true, true);
    }
    EXPECT_EQ(r.gun.mag, 0);
    r.cooldown = 0.0;
    EXPECT_TRUE(r.step(true, true).has(gun_dry_click));
    EXPECT_EQ(r.step(true, true).events, 0u);  // the same pull: the latch keeps it quiet
    r.step(false);
    const GunStep again = r.step(true, true);
    EXPECT_TRUE(again.has(gun_dry_click));
    EXPECT_FALSE(again.has(gun_mag_reload));
}

TEST(GunCycle, EmptiesAndReloadsByRow) {
    struct Case {
        const char* id;
        int reload_steps;  // reload × 60
    };
    for (const Case& c : {Case{"pistol", 84}, Case{"smg", 102}, Case{"ar", 120}, Case{"sniper", 156},
                          Case{"launcher", 156}, Case{"arc", 108}, Case{"prism", 120}}) {
        // More than any magazine in the table, so the pool never limits what is loaded.
        Rig r(c.id, 500);
        for (int shot = 0; shot < r.tuning.mag_size; ++shot) {
            r.cooldown = 0.0;
            r.step(true, true);
            r.step(false);
        }
        EXPECT_EQ(r.shots, r.tuning.mag_size) << c.id;
        r.cooldown = 0.0;
        ASSERT_TRUE(r.step(true, true).has(gun_mag_reload)) << c.id;
        // Starts at 1 to include the finishing step, which the loop leaves uncounted.
        int steps = 1;
        while (!r.step(false).has(gun_reloaded) && steps < 400) ++steps;
        EXPECT_EQ(steps, c.reload_steps) << c.id;
        EXPECT_EQ(r.gun.mag, r.tuning.mag_size) << c.id;
        EXPECT_EQ(r.pool, 500 - r.tuning.mag_size) << c.id;
    }
}

TEST(GunCycle, ReloadRefusals) {
    Rig full("ar");
    EXPECT_EQ(full.reload().events, 0u);  // full magazine
    Rig dry("ar", 0);
    dry.gun.mag = 3;
    EXPECT_EQ(dry.reload().events, 0u);  // empty pool
    // With this rule the empty pool no longer stands in the way of a reload.
    dry.rules.set_flag(RuleKey::infinite_ammo, true);
    EXPECT_TRUE(dry.reload().has(gun_mag_reload));
    EXPECT_EQ(dry.reload().events, 0u);  // already reloading
}

TEST(GunCycle, NoReloadStillLoadsAnEmptyMagazine) {
    Rig r("ar", 100);
    r.gun.mag = 0;
    r.rules.set_flag(RuleKey::no_reload, true);
    ASSERT_TRUE(r.reload().has(gun_mag_reload));
    // The ar needs 120 steps; the limit of 130 only keeps a stuck reload from hanging the test.
    for (int i = 0; i < 130 && r.gun.reloading; ++i) r.step(false);
    EXPECT_EQ(r.gun.mag, 30);
    EXPECT_EQ(r.pool, 70);
    // From then on the magazine never drops, and a partial one is not reloaded.
    r.step(true, true);
    for (int i = 0; i < 60; ++i) r.step(true);
    EXPECT_GT(r.shots, 5);
    EXPECT_EQ(r.gun.mag, 30);
    r.gun.mag = 12;
    // A magazine at 12 is refused where one at 0 was accepted, so the rule can never leave a gun
    // without rounds.
    EXPECT_EQ(r.reload().events, 0u);
}

TEST(GunCycle, InfiniteAmmoNeverEmptiesAndReloadsForFree) {
    Rig r("smg", 7);
    r.rules.set_flag(RuleKey::infinite_ammo, true);
    r.step(true, true);
    for (int i = 0; i < 600; ++i) r.step(true);
    // A shot every 5 steps makes about 120 in 600, four times what the magazine holds.
    EXPECT_GT(r.shots, 100);
    EXPECT_EQ(r.gun.mag, 30);
    r.gun.mag = 2;
    r.reload();
    for (int i = 0; i < 200 && r.gun.reloading; ++i) r.step(false);
    EXPECT_EQ(r.gun.mag, 30);
    // 28 rounds went in although the pool had 7, and none of them was taken from it.
    EXPECT_EQ(r.pool, 7);
}

TEST(GunCycle, ShotgunLoadsShellByShellAndPumps) {
    Rig r("shotgun", 10);
    r.gun.mag = 3;
    ASSERT_TRUE(r.reload().has(gun_shell_reload));
    // 0.55 s per shell = 33 steps: shells at steps 33, 66, 99, the pump at 132.
    std::vector<int> shells;
    int pump_step = -1;
    for (int i = 1; i <= 200 && r.gun.reloading; ++i) {
        const GunStep s = r.step(false);
        if (s.has(gun_shell_in)) shells.push_back(i);
        if (s.has(gun_pumped)) pump_step = i;
        EXPECT_FALSE(s.has(gun_shot));
    }
    // Three shells fill the magazine from 3 to 6. The pump then takes one more interval of 33
    // steps before the gun counts as loaded.
    EXPECT_EQ(shells, (std::vector<int>{33, 66, 99}));
    EXPECT_EQ(pump_step, 132);
    EXPECT_EQ(r.gun.mag, 6);
    EXPECT_EQ(r.pool, 7);
}

TEST(GunCycle, FirePressCutsAShellReloadWithoutFiring) {
    Rig r("shotgun", 10);
    r.gun.mag = 0;
    r.reload();
    // A press before the first shell cannot cut (nothing to fire).
    EXPECT_FALSE(r.step(false, true).has(gun_reload_cut));
    // With the press above, 41 steps have passed: beyond the first shell at 33 and short of the
    // second at 66.
    for (int i = 0; i < 40; ++i) r.step(false);
    EXPECT_EQ(r.gun.mag, 1);
    const GunStep cut = r.step(true, true);
    EXPECT_TRUE(cut.has(gun_reload_cut));
    // The press that cuts the reload is used up by doing so; it takes the next one to fire the
    // shell.
    EXPECT_FALSE(cut.has(gun_shot));
    EXPECT_FALSE(r.gun.reloading);
    EXPECT_TRUE(r.step(true, true).has(gun_shot));
    EXPECT_EQ(r.gun.mag, 0);
}

TEST(GunCycle, ShellReloadStopsWhenThePoolRunsDry) {
    Rig r("shotgun", 2);
    r.gun.mag = 1;
    r.reload();
    int shells = 0;
    for (int i = 0; i < 200 && r.gun.reloading; ++i) shells += r.step(false).has(gun_shell_in);
    EXPECT_EQ(shells, 2);
    // 1 + 2 = 3 of 6: the reload ends by itself when the pool is dry instead of waiting for a full
    // magazine.
    EXPECT_EQ(r.gun.mag, 3);
    EXPECT_EQ(r.pool, 0);
}

TEST(GunCycle, DeselectAbandonsAReloadWithoutCost) {
    Rig r("ar", 50);
    r.gun.mag = 10;
    r.reload();
    // Half of the ar's 120 steps. Rounds move only when a magazine reload completes, so breaking
    // off here leaves nothing to give back.
    for (int i = 0; i < 60; ++i) r.step(false);
    r.gun.abandon_reload();
    EXPECT_FALSE(r.gun.reloading);
    EXPECT_EQ(r.gun.mag, 10);
    EXPECT_EQ(r.pool, 50);
}

TEST(GunCycle, RuleReloadTimeScalesReloads) {
    Rig r("sniper");
    r.gun.mag = 0;
    r.rules.set(RuleKey::reload_time, 0.5);
    r.reload();
    // 2.6 × 0.5 = 1.3 s, with the rule set before the reload starts.
    EXPECT_NEAR(r.gun.reload_total, 1.3, 1e-12);
}

TEST(GunCycle, OnlyMeleeHoldsFire) {
    Rig r("ar");
    r.rules.set_flag(RuleKey::only_melee, true);
    for (int i = 0; i < 30; ++i) r.step(true, i == 0);
    EXPECT_EQ(r.shots, 0);
}

TEST(GunCycle, ScatterByStanceAndBloom) {
    struct Case {
        const char* id;
        ShotStance stance;
        double degrees;
    };
    for (const Case& c : {
             // The factors multiply: aiming gives 0.55, being off the floor 1.6. Speed 4 gives 1.4
             // but speed 20 only 1.8, so the widening does not keep pace with speed. The sniper
             // starts from its hip spread, 6 × 1.6 = 9.6, and when aiming takes its scope spread
             // as it is.
             Case{"pistol", {}, 0.8},
             Case{"pistol", {.aiming = true}, 0.8 * 0.55},
             Case{"pistol", {.speed = 4.0}, 0.8 * 1.4},
             Case{"pistol", {.speed = 20.0, .on_floor = false}, 0.8 * 1.8 * 1.6},
             Case{"sniper", {.aiming = true}, 0.05},
             Case{"sniper", {}, 6.0},
             Case{"sniper", {.on_floor = false}, 9.6},
             Case{"shotgun", {}, 5.5},
         }) {
        // A new rig for each row, because every call adds bloom that would widen the next result.
        Rig r(c.id);
        EXPECT_NEAR(r.gun.take_spread(c.stance, r.rules), c.degrees, 1e-9) << c.id;
    }
    // Bloom: 0.35° per shot, falling 3.5° a second; a pistol firing every 0.3 s never keeps it.
    Rig pistol("pistol");
    for (int shot = 0; shot < 5; ++shot) {
        EXPECT_NEAR(pistol.gun.take_spread({}, pistol.rules), 0.8, 1e-9);
        // 18 steps are 0.3 s, in which 1.05 degrees can fall away, more than the 0.35 one shot
        // adds.
        for (int i = 0; i < 18; ++i) pistol.step(false);
    }
    // The smg held down scatters wider with every shot.
    Rig smg("smg");
    double last = 0.0;
    for (int shot = 0; shot < 10; ++shot) {
        const double d = smg.gun.take_spread({}, smg.rules);
        EXPECT_GT(d, last);
        last = d;
        // 4 steps take off about 0.23 of the 0.35 degrees, so some 0.12 stays with each shot and
        // the angle keeps growing.
        for (int i = 0; i < 4; ++i) smg.step(false);
    }
    // The rule spread multiplies.
    Rig wide("ar");
    wide.rules.set(RuleKey::spread, 2.0);
    EXPECT_NEAR(wide.gun.take_spread({}, wide.rules), 2.4, 1e-9);
}

TEST(GunCycle, NetworkValuesAreClamped) {
    Rig r("ar");
    r.gun.set_mag(500);
    EXPECT_EQ(r.gun.mag, 30);
    r.gun.set_mag(-4);
    EXPECT_EQ(r.gun.mag, 0);
    r.gun.set_reload_progress(0.25);
    EXPECT_TRUE(r.gun.reloading);
    EXPECT_NEAR(r.gun.reload_progress(), 0.25, 1e-12);
    // A negative value stands for no reload under way, so receiving it ends the one set above.
    r.gun.set_reload_progress(-1.0);
    EXPECT_FALSE(r.gun.reloading);
    r.gun.set_bloom(-3.0);
    EXPECT_EQ(r.gun.bloom, 0.0);
    // NaN fails every ordered comparison and can slip through a range check written with them;
    // kept as bloom, it would spoil each later angle.
    r.gun.set_bloom(std::nan(""));
    EXPECT_EQ(r.gun.bloom, 0.0);
}

// Expects unit vectors, as it does not divide by their lengths. The clamp covers a dot product
// that rounding has pushed past 1.
double angle_deg(const glm::vec3& a, const glm::vec3& b) {
    return std::acos(std::clamp(static_cast<double>(glm::dot(a, b)), -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

TEST(Cone, ScattersWithinItsAngleAndFillsIt) {
    Pcg32 rng(7);
    const glm::vec3 dir = glm::normalize(glm::vec3(0.3f, 0.2f, -1.0f));
    double widest = 0.0;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 d = cone_scatter(dir, 5.0, rng);
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
        widest = std::max(widest, angle_deg(d, dir));
    }
    EXPECT_LE(widest, 5.0 + 1e-3);
    // With 2000 draws from a fixed seed, the widest has to come near the edge; a scatter bunched
    // around the middle would pass the upper bound alone.
    EXPECT_GT(widest, 4.8);
    // An angle this small returns the direction exactly as given, hence the plain equality.
    EXPECT_EQ(cone_scatter(dir, 0.0005, rng), dir);
}

TEST(Cone, AngleIsHeldBelowARightAngle) {
    // Unbounded bloom (infinite_ammo) once reached 90° and more, where the tangent turns.
    Pcg32 rng(3);
    const glm::vec3 dir(0, 0, -1);
    for (const double degrees : {89.5, 90.0, 120.0, 5000.0, 1e300}) {
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 d = cone_scatter(dir, degrees, rng);
            // Checked before the angle is measured, since a direction holding NaN has no angle to
            // compare.
            ASSERT_TRUE(usable_dir(d)) << degrees;
            EXPECT_LE(angle_deg(d, dir), MAX_CONE_DEGREES + 1e-3) << degrees;
        }
    }
}

TEST(Cone, StraightUpOrDownUsesAFallbackAxis) {
    Pcg32 rng(5);
    for (const glm::vec3 dir : {glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)}) {
        // Straight up and down are parallel to the vertical, and their cross product with it is
        // zero, which cannot be normalised. The frame must take another axis and still give right
        // and up at right angles to the view.
        const LookFrame f = look_frame(dir);
        EXPECT_TRUE(usable_dir(f.right));
        EXPECT_NEAR(glm::dot(f.right, dir), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::dot(f.up, dir), 0.0f, 1e-6f);
        for (int i = 0; i < 100; ++i) {
            const glm::vec3 d = cone_scatter(dir, 10.0, rng);
            ASSERT_TRUE(usable_dir(d));
            EXPECT_LE(angle_deg(d, dir), 10.0 + 1e-3);
        }
    }
}

TEST(Aim, DirectionsNoShotCanTake) {
    // One bad component is enough to refuse a direction. The row of 1e-9 is finite but too short
    // to point anywhere reliably.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    for (const glm::vec3 bad :
         {glm::vec3(0), glm::vec3(nan, 0, -1), glm::vec3(0, inf, 0), glm::vec3(1e-9f, 0, 0)})
        EXPECT_FALSE(usable_dir(bad));
    EXPECT_TRUE(usable_dir(glm::vec3(0, 0, -1)));
    EXPECT_FALSE(finite_point(glm::vec3(0, nan, 0)));
}

TEST(HitRules, PelletFalloff) {
    struct Case {
        // 63 is 45 × 1.4, and the share falls in a straight line: 6.3 m gives 1 − 6.3 / 63 = 0.9.
        // At 40.95 m it meets the floor of 0.35.
        double distance, falloff;
    };
    // Range 45: full at the muzzle, down to 35 % at 0.65 × 63 m and beyond.
    for (const Case& c :
         {Case{0.0, 1.0}, Case{6.3, 0.9}, Case{31.5, 0.5}, Case{40.95, 0.35}, Case{60.0, 0.35}})
        EXPECT_NEAR(pellet_falloff(c.distance, 45.0), c.falloff, 1e-9) << c.distance;
}

TEST(HitRules, BlastShares) {
    struct Case {
        double distance;
        bool falloff, seen, self;
        double amount, knock;
    };
    for (const Case& c : {
             // The share is 1 − 3 / 6 = 0.5, so 95 gives 47.5 and the knock of 16 gives 8. A wall
             // leaves 0.4 of the damage, 19, but does not weaken the knock. The shooter takes
             // half: 95 × 0.85 × 0.5 = 40.375.
             Case{3.0, true, true, false, 47.5, 8.0},     // rocket 95 at 3 m of 6
             Case{3.0, true, false, false, 19.0, 8.0},    // behind a wall
             Case{0.9, true, false, true, 40.375, 13.6},  // at the shooter's own feet: no sight test
             Case{5.9, true, true, false, 23.75, 4.8},    // the floors: 25 % of damage, 30 % of knock
             Case{5.0, false, true, false, 95.0, 16.0},   // no fall-off
         }) {
        const BlastShare s = blast_share(c.distance, 6.0, 95.0, 16.0, c.falloff, c.seen, c.self);
        EXPECT_NEAR(s.amount, c.amount, 1e-9) << c.distance;
        EXPECT_NEAR(s.knock, c.knock, 1e-9) << c.distance;
    }
}

}  // namespace
}  // namespace zd::game
