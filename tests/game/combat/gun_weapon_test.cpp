// Guns in a fighter's hands: shots through the cycle, pellets, and aims that no ray can take.
#include "game/combat/gun_weapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "combat_stage.h"
#include "game/combat/beam_weapons.h"
#include "support/alloc_count.h"

namespace zd::game {
namespace {

using test::CombatStage;

// Arms fighters on a small simulated stage, fires by setting intents, advances fixed steps and
// then checks damage, rounds and effects. Intents take effect in the step that follows them, so
// the order is arm, step, aim, fire, step, check. Damage is read from the target's hp or from its
// damaged signal. Effects are seen through the mirror callback of Fx, which has to be set before
// the shot.
struct Tracers {
    explicit Tracers(Fx& fx) {
        // The callback keeps a pointer to this object, so a Tracers must stay where it was built
        // while the Fx can call it.
        fx.mirror = [this](const FxCall& call) {
            if (call.name == "tracer") ++count;
        };
    }
    int count = 0;
};

TEST(GunWeapon, AimsNoRayCanTakeFireNothing) {
    const float nan = std::nanf("");
    for (const char* id : {"ar", "shotgun", "prism", "arc"}) {
        CombatStage s;
        Tracers tracers(*s.fx);
        Fighter& f = s.fighter({0, 0, 0});
        Fighter& target = s.fighter({0, 0, -8});
        GunWeapon& gun = s.arm<GunWeapon>(f, id);
        s.steps(1);
        f.intents.aim_yaw = nan;
        f.intents.has_aim_target = false;
        f.intents.in_fire = true;
        s.steps(1);
        EXPECT_EQ(tracers.count, 0) << id;
        EXPECT_EQ(gun.magazine(), gun.tuning().mag_size - 1) << id << ": the round is spent";
        EXPECT_DOUBLE_EQ(target.hp, 100.0) << id;
        // A direct call with no direction at all.
        EXPECT_FALSE(gun.hitscan({0, 1, 0}, {0, 0, 0}, 50, 10, Color()));
        // Here the direction is good and the NaN sits in the origin, so a check of the direction
        // alone would let this call through.
        EXPECT_FALSE(gun.hitscan({nan, 1, 0}, {0, 0, -1}, 50, 10, Color()));
        EXPECT_EQ(tracers.count, 0) << id;
    }
}

TEST(GunWeapon, BodyAndHeadDamageByRow) {
    // Every direct hit above 0.83 of the 1.78 m body deals × 1.5: a plain shot, each shotgun
    // pellet (after its fall-off) and a fully drawn arrow. A rocket's blast knows no head: it
    // deals its share by the distance from the blast to the chest, wherever it was aimed.
    enum class Deal { shot, pellets, blast };
    struct Case {
        const char* id;
        double dmg;
        Deal deal;
        // The shotgun stands at 2 m because its cone widens with distance: an aim 1.0 m up tops
        // out near 1.19 m there, under the head line at about 1.48 m. At 6 m it would reach 1.58 m
        // and cross the line.
        float distance;
        int hold;  // steps fire is held: the bow draws fully in 54
    };
    for (const Case& c : {Case{"pistol", 20, Deal::shot, 6, 1}, Case{"smg", 11, Deal::shot, 6, 1},
                          Case{"ar", 19, Deal::shot, 6, 1}, Case{"sniper", 88, Deal::shot, 6, 1},
                          Case{"arc", 12, Deal::shot, 6, 1}, Case{"prism", 22, Deal::shot, 6, 1},
                          Case{"bow", 78, Deal::shot, 6, 60}, Case{"shotgun", 9, Deal::pellets, 2, 1},
                          Case{"launcher", 95, Deal::blast, 6, 1}}) {
        for (const bool head : {false, true}) {
            const std::string what = std::string(c.id) + (head ? " head" : " body");
            CombatStage s;
            s.set_rule(RuleKey::spread, 0.0);  // no scatter: the shot goes where it is aimed
            Fighter& f = s.fighter({0, 0, 0});
            Fighter& target = s.fighter({0, 0, -c.distance});
            GunWeapon& gun = s.arm<GunWeapon>(f, c.id);
            struct Hit {
                double amount;
                glm::vec3 point;
            };
            std::vector<Hit> hits;
            // Amounts come from the signal and not from hp: a sniper's head hit deals 88 × 1.5 =
            // 132, more than the 100 hp a fighter starts with. The struck point tells head from
            // body.
            target.damaged.connect(s.fx, [&](double a, Node*, const glm::vec3& p) {
                hits.push_back({a, p});
            });
            std::vector<glm::vec3> blasts;
            s.fx->mirror = [&](const FxCall& call) {
                if (call.name == "explosion")
                    blasts.emplace_back(call.args[0][0].get<float>(), call.args[0][1].get<float>(),
                                        call.args[0][2].get<float>());
            };
            s.steps(1);
            // Taken before the shot, so the head line and the chest point belong to where the
            // target stood when aimed at, even if the hit moves it.
            const glm::vec3 feet = target.global_position();
            const float head_line = feet.y + Fighter::HEAD_LINE * Fighter::HEIGHT;
            CombatStage::aim_at(f, feet + glm::vec3(0, head ? 1.65f : 1.0f, 0));
            f.intents.in_fire = true;
            s.steps(c.hold);
            const glm::vec3 origin = gun.shot_origin();
            f.intents.in_fire = false;
            s.steps(30);  // the arrow and the rocket cross the 6 m
            switch (c.deal) {
                case Deal::shot:
                    ASSERT_EQ(hits.size(), 1u) << what;
                    EXPECT_EQ(hits[0].point.y > head_line, head) << what;
                    EXPECT_NEAR(hits[0].amount, c.dmg * (head ? 1.5 : 1.0), 1e-9) << what;
                    break;
                case Deal::pellets: {
                    // Pellets keep their 5.5° cone without the rule: at 2 m, ±0.19 m round the aim.
                    if (head)
                        ASSERT_FALSE(hits.empty()) << what;  // some may pass over the head
                    else
                        ASSERT_EQ(hits.size(), 9u) << what;
                    int on_head = 0;
                    for (const Hit& h : hits) {
                        const bool h_head = h.point.y > head_line;
                        on_head += h_head;
                        // A pellet that flew 2 m keeps 1 − 2/63 = 0.968 of its 9: 8.71 on the
                        // body, 13.07 on the head. The floor of 0.35 is reached at about 41 m.
                        const double falloff =
                            std::clamp(1.0 - glm::length(h.point - origin) / 63.0, 0.35, 1.0);
                        EXPECT_NEAR(h.amount, c.dmg * falloff * (h_head ? 1.5 : 1.0), 1e-3) << what;
                    }
                    // A head aim at 1.65 m spreads down to about 1.46 m, just under the line, so
                    // some pellets may count as body hits and one head hit is enough. A body aim
                    // allows none.
                    if (head)
                        EXPECT_GT(on_head, 0) << what;
                    else
                        EXPECT_EQ(on_head, 0) << what;
                    break;
                }
                case Deal::blast: {
                    ASSERT_EQ(blasts.size(), 1u) << what;
                    ASSERT_EQ(hits.size(), 1u) << what;
                    const double d = glm::length(blasts[0] - (feet + glm::vec3(0, 0.9f, 0)));
                    EXPECT_LT(d, 1.0) << what << ": it struck the target";
                    // A blast 0.6 m from the chest point deals 95 × 0.9 = 85.5, and the share
                    // would reach zero at 6 m.
                    EXPECT_NEAR(hits[0].amount, c.dmg * (1.0 - d / 6.0), 1e-3) << what;
                    break;
                }
            }
        }
    }
}

TEST(GunWeapon, ShotgunPelletsFallOffWithDistance) {
    struct Case {
        float distance;
        double min_dealt, max_dealt;
    };
    // 9 pellets of 9 at range 45 (13.5 on the head): near full at 2 m; at 20 m each does at most
    // 9 × (1 − 19.5/63) on the body.
    for (const Case& c :
         {Case{2.0f, 70.0, 9 * 9 * 1.5}, Case{20.0f, 0.0, 9 * 9 * (1.0 - 19.5 / 63.0) + 1e-6}}) {
        CombatStage s;
        Tracers tracers(*s.fx);
        Fighter& f = s.fighter({0, 0, 0});
        Fighter& target = s.fighter({0, 0, -c.distance});
        s.arm<GunWeapon>(f, "shotgun");
        s.steps(1);
        CombatStage::aim_at(f, f.global_position() + glm::vec3(0, 1.4f, -c.distance));
        f.intents.in_fire = true;
        s.steps(1);
        const double dealt = 100.0 - target.hp;
        EXPECT_GE(dealt, c.min_dealt) << c.distance;
        EXPECT_LE(dealt, c.max_dealt) << c.distance;
        EXPECT_EQ(tracers.count, 5) << "tracers for the first five pellets only";
    }
}

// Rounds move from the pool to the magazine when a reload finishes, not when it starts. The empty
// magazine takes the 5 that the pool has, and a reload cut short leaves both counts as they were.
TEST(GunWeapon, ReloadsFromTheHoldersPool) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    GunWeapon& ar = s.arm<GunWeapon>(f, "ar");
    f.ammo[Ammo::light] = 5;
    ar.set_magazine(0);
    s.steps(1);
    f.intents.want_reload = true;
    s.steps(1);
    EXPECT_TRUE(ar.cycle.reloading);
    s.steps(2 * 60);
    EXPECT_EQ(ar.magazine(), 5);
    EXPECT_EQ(f.ammo_of(Ammo::light), 0);
    // Put away during a reload: nothing is lost.
    ar.set_magazine(1);
    f.ammo[Ammo::light] = 40;
    f.intents.want_reload = true;
    s.steps(30);
    f.set_slot(2, WeaponFactory::create("pistol", f));
    f.select_slot(2);
    EXPECT_FALSE(ar.cycle.reloading);
    EXPECT_EQ(ar.magazine(), 1);
    EXPECT_EQ(f.ammo_of(Ammo::light), 40);
}

// Reach is measured from the last victim: first to second is 5.1 m, second to third 5.7 m. The
// third stands 10.3 m from the first, farther than the gap that spares the fourth, so the bolt has
// to get there through the second.
TEST(ArcWeapon, ChainsFromAKillToTwoMore) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& first = s.fighter({0, 0, -10});
    Fighter& second = s.fighter({5, 0, -11});
    Fighter& third = s.fighter({9, 0, -15});
    Fighter& fourth = s.fighter({9, 0, -24.5f});  // 9.5 m from the third: out of reach
    first.hp = 5.0;
    s.arm<GunWeapon>(f, "arc");
    s.steps(1);
    CombatStage::aim_at(f, f.global_position() + glm::vec3(0, 1.4f, -10));
    f.intents.in_fire = true;
    s.steps(1);
    EXPECT_FALSE(first.alive);
    EXPECT_NEAR(100.0 - second.hp, 12 * 0.65, 1e-6);
    // Both hops deal 12 × 0.65 = 7.8. Applying the factor again on the second hop would give 5.07.
    EXPECT_NEAR(100.0 - third.hp, 12 * 0.65, 1e-6);
    EXPECT_DOUBLE_EQ(fourth.hp, 100.0);
}

// The fighter stands about 1.8 m from the wall's centre, well inside the 5.7 m hop of the test
// above. It stays unhurt because a chain starts from a struck fighter.
TEST(ArcWeapon, ABoltIntoAWallDoesNotChain) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& near_wall = s.fighter({1.5f, 0, -9});
    s.wall({0, 1, -8}, {2, 4, 0.3f});
    s.arm<GunWeapon>(f, "arc");
    s.steps(1);
    CombatStage::aim_at(f, f.global_position() + glm::vec3(0, 1.4f, -10));
    f.intents.in_fire = true;
    s.steps(1);
    EXPECT_DOUBLE_EQ(near_wall.hp, 100.0);
}

TEST(PrismWeapon, PassesThroughOnceAndRicochets) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& target = s.fighter({0, 0, -5});
    // A wall behind the target throws the beam back through it.
    s.wall({0, 1.4f, -10}, {4, 4, 0.3f});
    s.arm<GunWeapon>(f, "prism");
    int tracers = 0;
    s.fx->mirror = [&](const FxCall& call) { tracers += call.name == "tracer"; };
    s.steps(1);
    // 1.4 m up is below the head line at 1.477 m, so the hit deals 22 and not 33.
    CombatStage::aim_at(f, f.global_position() + glm::vec3(0, 1.4f, -5));
    f.intents.in_fire = true;
    s.steps(1);
    EXPECT_NEAR(100.0 - target.hp, 22.0, 1e-6);
    EXPECT_EQ(tracers, 4) << "to the target, to the wall, back through it unharmed, and out";
}

TEST(WeaponStep, IdleStepsAllocateNothing) {
    for (const char* id : {"ar", "shotgun", "bow", "prism", "pickaxe", "bandage"}) {
        CombatStage s;
        Fighter& f = s.fighter({0, 0, 0});
        Weapon& w = s.arm<Weapon>(f, id);
        // The first steps after arming may allocate, so they run before the counter is made.
        s.steps(2);
        zd::test::AllocCount allocs;
        for (int i = 0; i < 120; ++i) {
            w.tick(1.0 / 60.0, {});
            w.background_tick(1.0 / 60.0);
        }
        EXPECT_EQ(allocs.count(), 0u) << id;
    }
}

}  // namespace
}  // namespace zd::game
