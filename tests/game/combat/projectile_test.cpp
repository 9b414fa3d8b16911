// Projectiles: straight flight, gravity, homing within its turn rate, blasts on impact and at
// the end of life, arrows that stick, and launches that no shot can take.
#include "game/combat/projectile.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat_stage.h"
#include "game/combat/aim_math.h"
#include "game/combat/bow_weapon.h"
#include "game/combat/gun_weapon.h"

namespace zd::game {
namespace {

using test::CombatStage;

// Thirty steps make 0.5 s, so 40 m/s along x gives 20 m, and gravity 14 gives a drop of 0.5 · 14 ·
// 0.25 = 1.75 m. The launch point 20 m up leaves room for that drop above the shooter. Stepping
// adds 14 · 0.5 / 120 = 0.058 m to the drop, and the tolerance allows just that much plus 1 mm.
TEST(Projectile, FliesStraightAndFalls) {
    struct Case {
        double gravity;
        float drop_after_half_s;  // m
    };
    for (const Case& c : {Case{0.0, 0.0f}, Case{14.0, 0.5f * 14.0f * 0.25f}}) {
        CombatStage s;
        Fighter& f = s.fighter({0, 0, 0});
        LaunchOptions opt;
        opt.gravity = c.gravity;
        Projectile* p =
            Projectile::launch(&f, {0, 20, 0}, {1, 0, 0}, ProjectileKind::bolt, 10, 40, Color(), opt);
        ASSERT_TRUE(p);
        s.steps(30);
        EXPECT_NEAR(p->global_position().x, 20.0f, 1e-3f);
        // Semi-implicit steps fall a little more than the exact parabola: by g·t·dt/2.
        EXPECT_NEAR(20.0f - p->global_position().y, c.drop_after_half_s,
                    0.5f * c.gravity * 0.5 / 60.0 + 1e-3);
    }
}

// The direction passed in has length 2 on purpose: launch has to normalize it, or the velocity
// would come out at 126 instead of 42 · 1.5 = 63. The speed field must hold the scaled value too,
// not the 42 that was asked for.
TEST(Projectile, ProjSpeedRuleScalesLaunches) {
    CombatStage s;
    s.set_rule(RuleKey::proj_speed, 1.5);
    Fighter& f = s.fighter({0, 0, 0});
    Projectile* p = Projectile::launch(&f, {0, 5, 0}, {0, 0, -2}, ProjectileKind::rocket, 10, 42, Color());
    ASSERT_TRUE(p);
    EXPECT_NEAR(glm::length(p->vel), 63.0f, 1e-4f);
    EXPECT_NEAR(p->speed, 63.0, 1e-9);
}

TEST(Projectile, RefusesDirectionsNoShotCanTake) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    const float nan = std::nanf("");
    // A zero vector has no direction, and normalizing a NaN or infinite one would spread NaN into
    // the velocity. Launch answers these with null, so callers have to check the pointer before
    // using it.
    for (const glm::vec3 dir : {glm::vec3(0), glm::vec3(nan, 0, 1), glm::vec3(0, INFINITY, 0)})
        EXPECT_FALSE(Projectile::launch(&f, {0, 1, 0}, dir, ProjectileKind::bolt, 1, 40, Color()));
    // The start point is checked as well as the direction: one NaN coordinate is enough for a
    // refusal.
    EXPECT_FALSE(Projectile::launch(&f, {nan, 1, 0}, {0, 0, -1}, ProjectileKind::bolt, 1, 40, Color()));
    // Straight up flies and keeps its orientation frame whole.
    Projectile* up = Projectile::launch(&f, {0, 1, 0}, {0, 1, 0}, ProjectileKind::arrow, 1, 40, Color());
    ASSERT_TRUE(up);
    // A vertical flight is parallel to the world's up axis, where a frame built from a cross
    // product with that axis collapses to zero length. A few steps give the arrow the chance to
    // reorient itself in flight.
    s.steps(3);
    const glm::mat3 b = up->global_transform().basis;
    // One NaN or infinite component makes the sum of its column non-finite, so a single check
    // covers three components.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(b[i][0] + b[i][1] + b[i][2]));
}

// The dart starts along -z with its target 90 degrees to the side, at +x. At 3 rad/s a step may
// turn 0.05 rad, so 20 steps turn 1 rad, short of the 1.57 rad needed. The dart therefore never
// lines up within the loop, and each step must use its full allowance, which is why the angle is
// bounded from below as well as from above.
TEST(Projectile, HomingTurnsAtMostItsRate) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& target = s.fighter({0, 0, -1});
    // Homing aims 1 m above the feet, so feet at 29 m put the goal level with the launch height of
    // 30 m and the turn stays about horizontal.
    target.set_global_position({30, 29, 0});  // beside the flight line, floating
    LaunchOptions opt;
    opt.turn_rate = 3.0;
    opt.target = &target;
    Projectile* p =
        Projectile::launch(&f, {0, 30, 0}, {0, 0, -1}, ProjectileKind::dart, 10, 30, Color(), opt);
    ASSERT_TRUE(p);
    glm::vec3 last = glm::normalize(p->vel);
    for (int i = 0; i < 20; ++i) {
        s.steps(1);
        const glm::vec3 now = glm::normalize(p->vel);
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents that.
        const float turned = std::acos(std::clamp(glm::dot(now, last), -1.0f, 1.0f));
        EXPECT_LE(turned, 3.0f / 60.0f + 1e-4f);
        EXPECT_GT(turned, 3.0f / 60.0f - 1e-3f);
        // Homing rotates the velocity and must not speed the dart up or slow it down.
        EXPECT_NEAR(glm::length(p->vel), 30.0f, 1e-3f);
        last = now;
    }
    EXPECT_GT(p->vel.x, 0.0f) << "turned toward the target";
}

TEST(Projectile, ExplodesOnImpactAndWhenItsLifeEnds) {
    CombatStage s;
    // The shooter stands 50 m off, far outside the 6 m splash, so the blasts reach just the other
    // fighter.
    Fighter& shooter = s.fighter({-50, 0, 0});
    Fighter& near = s.fighter({3, 0, 0});
    s.steps(1);
    LaunchOptions opt;
    opt.splash = 6.0;
    // Straight down onto the floor at the origin: the chest is 3.13 m from the impact.
    Projectile* p =
        Projectile::launch(&shooter, {0, 2, 0}, {0, -1, 0}, ProjectileKind::rocket, 95, 40, Color(), opt);
    ASSERT_TRUE(p);
    // The projectile frees itself when it blasts, which leaves the raw pointer dangling. The weak
    // handle reads as null from then on. The 2 m fall at 40 m/s takes 0.05 s, three steps, so five
    // are enough.
    Weak<Projectile> handle = p;
    s.steps(5);
    EXPECT_FALSE(handle.get());
    const double d = std::sqrt(9.0 + 0.81);
    // Splash damage falls off linearly from the full 95 at the centre to nothing at 6 m: at 3.13 m
    // it is 95 · (1 - 0.522), about 45.4.
    EXPECT_NEAR(100.0 - near.hp, 95.0 * (1.0 - d / 6.0), 0.05);

    // It blasts where its life ends: this one barely moves, 3 m from the chest.
    near.hp = 100.0;
    // Health, velocity and place are reset so that the second blast is measured alone; any motion
    // left from the first would shift the 3 m distance.
    near.velocity = glm::vec3(0.0f);
    near.set_global_position({3, 0, 0});
    s.steps(1);
    // A life of 0.1 s is six steps, and the eight steps below run past it. At 0.001 m/s the rocket
    // moves about 0.1 mm in that time, so it meets nothing and ends by age.
    opt.life = 0.1;
    Weak<Projectile> idle = Projectile::launch(&shooter, {3, 0.9f, -3}, {0, 0, -1}, ProjectileKind::rocket,
                                               95, 0.001, Color(), opt);
    ASSERT_TRUE(idle.get());
    s.steps(8);
    EXPECT_FALSE(idle.get());
    // The chest is at (3, 0.9, 0), exactly 3 m from the rocket, which is half the splash radius
    // and so half of 95.
    EXPECT_NEAR(100.0 - near.hp, 47.5, 0.05);
}

// Both arrows report to one list, so the test also fixes the order of the hits. The first falls 1
// m to the floor, while the second has almost 2 m to go to the target, so the world hit arrives
// first.
TEST(Projectile, ArrowsStickInTheWorldAndVanishInFighters) {
    CombatStage s;
    Fighter& archer = s.fighter({-20, 0, 0});
    Fighter& target = s.fighter({0, 0, 0});
    s.steps(1);
    std::vector<HitType> hits;
    Projectile* ground =
        Projectile::launch(&archer, {-10, 1, 0}, {0, -1, 0}, ProjectileKind::arrow, 30, 40, Color());
    // Connecting after the launch is early enough, because the arrow first moves when the scene
    // steps.
    ground->hit.connect(s.fx, [&](physics::Body*, const HitInfo& h) { hits.push_back(h.type); });
    Weak<Projectile> stuck = ground;
    Projectile* body =
        Projectile::launch(&archer, {-2, 1.0f, 0}, {1, 0, 0}, ProjectileKind::arrow, 30, 40, Color());
    body->hit.connect(s.fx, [&](physics::Body*, const HitInfo& h) { hits.push_back(h.type); });
    Weak<Projectile> gone = body;
    s.steps(10);
    EXPECT_EQ(hits, (std::vector<HitType>{HitType::world, HitType::fighter}));
    EXPECT_NEAR(target.hp, 70.0, 1e-9);
    EXPECT_FALSE(gone.get());
    ASSERT_TRUE(stuck.get());
    EXPECT_TRUE(stuck->stuck());
    // The arrow stuck within the ten steps already taken, so another 240 steps carry it past its 4
    // s.
    s.steps(4 * 60);
    EXPECT_FALSE(stuck.get()) << "freed 4 s after sticking";
}

TEST(Launcher, FiresARocketFromItsRow) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& target = s.fighter({0, 0, -20});
    LauncherWeapon& launcher = s.arm<LauncherWeapon>(f, "launcher");
    s.steps(1);
    CombatStage::aim_at(f, CombatStage::chest(target));
    f.intents.in_fire = true;
    s.steps(1);
    f.intents.in_fire = false;
    // One shot empties the magazine: the launcher holds a single rocket.
    EXPECT_EQ(launcher.magazine(), 0);
    const int hit_at = s.steps_until([&] { return target.hp < 100.0; }, 60);
    // 20 m at 42 m/s: about half a second; a direct hit blasts at the target for the full 95.
    EXPECT_GT(hit_at, 20);
    // 20 m at 42 m/s is 0.48 s or about 29 steps. The window is wide because the flight starts at
    // the muzzle and ends at the body's surface, not at the two fighters' centres.
    EXPECT_LT(hit_at, 35);
    EXPECT_GT(100.0 - target.hp, 60.0);
}

TEST(Projectile, HomingOntoItsOwnPlaceKeepsFlying) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& target = s.fighter({10, 0, 0});
    s.steps(1);
    LaunchOptions opt;
    opt.turn_rate = 5.0;
    opt.target = &target;
    // Exactly where it homes to (1 m above the target's feet): no direction to turn toward.
    Projectile* p = Projectile::launch(&f, target.global_position() + glm::vec3(0, 1, 0), {0, 0, -1},
                                       ProjectileKind::dart, 5, 30, Color(), opt);
    ASSERT_TRUE(p);
    // The projectile is stepped by hand so that nothing else in the scene moves and the distance
    // to its goal is exactly zero. Normalizing that zero offset would turn velocity and position
    // into NaN.
    p->physics_process(1.0 / 60.0);
    EXPECT_TRUE(finite_point(p->global_position()));
    EXPECT_TRUE(usable_dir(p->vel));
}

// Returns a projectile from the scene, or null if there is none, which is how the bow tests tell
// that no arrow was loosed.
Projectile* find_projectile(CombatStage& s) {
    return s.tree.root()->find_child_of_type<Projectile>(false);
}

// Holding for 60 steps goes past the 54 of a full draw and must not give more than full power. The
// speed rule raises 70 m/s to 105 but leaves gravity and damage as they are. The 1.2 passed to the
// factory multiplies the damage, so a full draw deals 78 · 1.2 = 93.6.
TEST(BowWeapon, DrawDecidesTheArrow) {
    struct Case {
        int hold_steps;
        double proj_speed;
        bool looses;
        double speed, gravity, damage;
    };
    // 0.9 s to full draw: 54 steps; 11 steps draw 0.2 (cancelled); 27 steps half.
    for (const Case& c :
         {Case{11, 1.0, false, 0, 0, 0}, Case{60, 1.0, true, 70.0, 7.0, 78.0 * 1.2},
          Case{60, 1.5, true, 105.0, 7.0, 78.0 * 1.2}, Case{27, 1.0, true, 54.0, 10.5, 56.0 * 1.2}}) {
        CombatStage s;
        s.set_rule(RuleKey::proj_speed, c.proj_speed);
        Fighter& f = s.fighter({0, 0, 0});
        std::unique_ptr<Weapon> w = WeaponFactory::create("bow", f, 2, 1.2);
        f.set_slot(1, std::move(w));
        f.select_slot(1);
        const int arrows = f.ammo_of(Ammo::arrows);
        s.steps(1);
        f.intents.aim_pitch = 0.5f;
        f.intents.in_fire = true;
        s.steps(c.hold_steps);
        f.intents.in_fire = false;
        // The bow looses on release, so it needs one more step with the button up; the arrow
        // exists by the end of that step.
        s.steps(1);
        Projectile* p = find_projectile(s);
        EXPECT_EQ(p != nullptr, c.looses) << c.hold_steps;
        // A cancelled draw must not cost an arrow, and a loosed one costs exactly one.
        EXPECT_EQ(f.ammo_of(Ammo::arrows), arrows - (c.looses ? 1 : 0)) << c.hold_steps;
        if (!p) continue;
        EXPECT_EQ(p->kind, ProjectileKind::arrow);
        EXPECT_NEAR(p->speed, c.speed, 1e-6) << c.hold_steps;
        EXPECT_NEAR(p->opt.gravity, c.gravity, 1e-6) << c.hold_steps;
        EXPECT_NEAR(p->damage, c.damage, 1e-6) << c.hold_steps;
    }
}

TEST(BowWeapon, DrawsAgainOnlyAfterItsRecovery) {
    struct Case {
        double fire_rate;
        int steps;  // from the loose to the step a fresh press starts a draw
    };
    // 0.45 s is 27 steps; under fire_rate 2, 0.225 s is 13.5 steps.
    for (const Case& c : {Case{1.0, 27}, Case{2.0, 14}}) {
        CombatStage s;
        s.set_rule(RuleKey::fire_rate, c.fire_rate);
        Fighter& f = s.fighter({0, 0, 0});
        auto& bow = s.arm<BowWeapon>(f, "bow");
        s.steps(1);
        constexpr double dt = 1.0 / 60.0;
        // The bow is ticked directly and the scene is not stepped, so these ticks are the only
        // time that passes for it, and the count below is exact.
        bow.tick(dt, {.fire_held = true, .fire_pressed = true});
        for (int i = 0; i < 60; ++i) bow.tick(dt, {.fire_held = true});
        bow.tick(dt, {.fire_released = true});
        // A loosed arrow proves that the recovery has begun; after a cancelled draw the loop would
        // measure something else.
        ASSERT_NE(find_projectile(s), nullptr) << c.fire_rate;
        ASSERT_FALSE(bow.drawing());
        int steps = 0;
        while (!bow.drawing() && steps < 100) {
            ++steps;
            // A fresh press is offered on each tick, so the draw starts on the first one that
            // allows it: 13.5 steps round up to 14. The cap of 100 ends the loop if it never does.
            bow.tick(dt, {.fire_held = true, .fire_pressed = true});
        }
        EXPECT_EQ(steps, c.steps) << c.fire_rate;
    }
}

TEST(BowWeapon, WithoutArrowsItClicksAndDoesNotDraw) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    f.ammo[Ammo::arrows] = 0;
    auto& bow = s.arm<BowWeapon>(f, "bow");
    s.steps(1);
    // Recording starts before the trigger is pulled, since the click may come on the very first
    // step.
    s.listen();
    f.intents.in_fire = true;
    s.steps(30);
    EXPECT_FALSE(bow.drawing());
    EXPECT_TRUE(s.heard("empty_click"));
    EXPECT_EQ(bow.hud_info()["ammo"], 0);
}

}  // namespace
}  // namespace zd::game
