// The back sniper: what deploys it, its states and their times, the shot, the cooldown under
// the rules, its targets, the holder's death, where it sits on the back, and its records.
#include "game/combat/back_sniper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat_stage.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/character.h"
#include "game/actors/character_rig.h"

namespace zd::game {
namespace {

using test::CombatStage;

// A holder with the back sniper and an enemy 20 units straight ahead of it. The stage must stay
// the first member: the fighters are made from it, and members are initialised in the order they
// are declared.
struct Overwatch {
    CombatStage s;
    Fighter& holder = s.fighter({0, 0, 0}, "Holder");
    Fighter& enemy = s.fighter({0, 0, -20}, "Enemy");
    BackSniper* sniper = nullptr;

    // Tests that look at the arm, rifle or laser pass true, and the flag is set before the weapon
    // is created. The typed pointer is read before the weapon is handed over and stays null if the
    // factory makes another kind.
    explicit Overwatch(bool drawn = false) {
        s.tree.set_drawn(drawn);
        std::unique_ptr<Weapon> w = WeaponFactory::create("overwatch", holder);
        sniper = dynamic_cast<BackSniper*>(w.get());
        holder.give_weapon(w);
        s.steps(1);
    }
    // A hit on the holder from the enemy.
    void hit(double amount) { holder.take_damage(amount, &enemy, CombatStage::chest(holder)); }
};

void expect_near(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(BackSniper, IsAPassiveGadgetWithItsRowsTuning) {
    Overwatch o;
    ASSERT_TRUE(o.sniper);
    EXPECT_TRUE(o.sniper->passive);
    EXPECT_EQ(o.sniper->pose, "");
    EXPECT_EQ(o.holder.gadgets, std::vector<Weapon*>{o.sniper});
    EXPECT_EQ(o.sniper->s, BackSniper::S::IDLE);
    const Record hud = o.sniper->hud_info();
    EXPECT_EQ(hud["state"], "IDLE");
    EXPECT_TRUE(hud["ready"].get<bool>());
    EXPECT_TRUE(hud["gadget"].get<bool>());
    EXPECT_EQ(hud["ammo"], -1);
    EXPECT_EQ(hud["reserve"], -1);
}

TEST(BackSniper, OneHitOfHalfTheTriggerOrSeveralAddingUpDeployIt) {
    struct Case {
        std::vector<double> hits;
        bool deploys;
    };
    // The cases pin both limits. Single hits of 3.9 and 4 fall on either side of half the trigger,
    // and sums of 6 and 8 on either side of the whole, which fits a trigger of 8. No step runs
    // between hits, so the sums are exact.
    for (const Case& c : {Case{{3, 3}, false}, Case{{3, 3, 3}, true}, Case{{4}, true}, Case{{3.9}, false},
                          Case{{1, 1, 1, 1, 1, 1, 1, 1}, true}}) {
        Overwatch o;
        for (const double h : c.hits) o.hit(h);
        EXPECT_EQ(o.sniper->s == BackSniper::S::DEPLOY, c.deploys) << c.hits.size() << " hits";
        if (c.deploys) {
            EXPECT_EQ(o.sniper->target.get(), &o.enemy);
            // Deploying uses up the collected damage, so the next cycle starts from zero.
            EXPECT_EQ(o.sniper->pending_damage, 0.0);
        }
    }
}

TEST(BackSniper, AFullCycleDeploysAimsFiresAndFolds) {
    Overwatch o;
    o.s.listen();
    o.hit(10);
    EXPECT_TRUE(o.s.heard("deploy"));
    struct Phase {
        BackSniper::S state;
        int steps;
    };
    // 0.55 s, 0.7 s, 0.35 s and 0.55 s at 60 steps a second: 2.15 s in all.
    const double hp_before = o.enemy.hp;
    for (const Phase& p : {Phase{BackSniper::S::DEPLOY, 33}, Phase{BackSniper::S::AIM, 42},
                           Phase{BackSniper::S::FIRE, 21}, Phase{BackSniper::S::RETRACT, 33}}) {
        for (int i = 0; i < p.steps; ++i) {
            // The state is read before each step, so a phase that ends a step early fails on its
            // own last pass, and one that runs long fails on the first pass of the next. The last
            // aiming pass still sees full health; the step after it fires.
            EXPECT_EQ(o.sniper->s, p.state) << "step " << i << " of " << o.sniper->state_name();
            if (p.state == BackSniper::S::AIM) {
                EXPECT_DOUBLE_EQ(o.enemy.hp, hp_before) << "no shot before 0.7 s of aim";
            }
            o.s.steps(1);
        }
    }
    EXPECT_EQ(o.sniper->s, BackSniper::S::IDLE);
    EXPECT_NEAR(o.enemy.hp, hp_before - 70.0, 1e-9);
    // The cooldown began at the shot, 0.9 s ago.
    EXPECT_NEAR(o.sniper->cd, 20.0 - 0.9, 1e-6);
    EXPECT_FALSE(o.sniper->hud_info()["ready"].get<bool>());
    // While aiming the body turned toward the target (straight ahead, -z).
    EXPECT_NEAR(o.holder.face_override_yaw, 0.0f, 1e-5f);
}

TEST(BackSniper, DamageDuringTheCooldownCountsForTheFirstHitAfterIt) {
    Overwatch o;
    o.hit(10);
    // The cycle takes 33 + 42 + 21 + 33 = 129 steps, so after 130 the arm is folded again while
    // about 19 s of cooldown remain.
    o.s.steps(130);
    ASSERT_EQ(o.sniper->s, BackSniper::S::IDLE);
    ASSERT_GT(o.sniper->cd, 0.0);
    // Either hit alone would deploy a ready sniper. During the cooldown they are only added up.
    o.hit(5);
    o.hit(5);
    EXPECT_EQ(o.sniper->s, BackSniper::S::IDLE);
    EXPECT_DOUBLE_EQ(o.sniper->pending_damage, 10.0);
    o.s.steps(20 * 60);
    ASSERT_EQ(o.sniper->cd, 0.0);
    // Half a point is far too little by itself. It deploys only because the 10 collected earlier
    // outlasted 20 s of waiting, giving 10.5.
    o.hit(0.5);
    EXPECT_EQ(o.sniper->s, BackSniper::S::DEPLOY);
}

TEST(BackSniper, TheCooldownFollowsTheRules) {
    struct Case {
        double cd_mult, energy_regen, seconds;
    };
    // The time is 20 s times cd_mult divided by energy_regen: 20 * 2 / 1 = 40 and 20 * 1 / 2 = 10.
    for (const Case& c : {Case{1.0, 1.0, 20.0}, Case{2.0, 1.0, 40.0}, Case{1.0, 2.0, 10.0}}) {
        Overwatch o;
        o.s.set_rule(RuleKey::cd_mult, c.cd_mult);
        o.s.set_rule(RuleKey::energy_regen, c.energy_regen);
        o.hit(10);
        o.s.steps(33 + 42);  // to the shot
        EXPECT_NEAR(o.sniper->hud_info()["cooldown"].get<double>(), 1.0, 0.01) << c.seconds;
        // Thirty steps per second of cooldown is half of it at 60 steps a second. The HUD share
        // must be taken of the scaled time: measured against a fixed 20 s, the 40 s case would
        // read 2.0 at the shot. The extra step below absorbs rounding at the end.
        const int half = static_cast<int>(c.seconds * 30.0);
        o.s.steps(half);
        EXPECT_NEAR(o.sniper->hud_info()["cooldown"].get<double>(), 0.5, 0.01) << c.seconds;
        o.s.steps(half + 1);
        EXPECT_EQ(o.sniper->hud_info()["cooldown"], 0.0) << c.seconds;
        EXPECT_TRUE(o.sniper->hud_info()["ready"].get<bool>()) << c.seconds;
    }
}

TEST(BackSniper, TheCooldownShareHasAFloor) {
    Overwatch o;
    // A multiplier of zero makes the full time zero, where a plain division would give 0 / 0. The
    // share must still be 0 with nothing left, and stop at 1 when a snapshot brings 3 s.
    o.s.set_rule(RuleKey::cd_mult, 0.0);
    o.hit(10);
    o.s.steps(33 + 42 + 1);
    EXPECT_EQ(o.sniper->cd, 0.0);
    EXPECT_EQ(o.sniper->hud_info()["cooldown"], 0.0);
    o.sniper->net_set({{"x", {{"cd", 3.0}, {"s", 0}}}});
    EXPECT_EQ(o.sniper->hud_info()["cooldown"], 1.0);
}

TEST(BackSniper, AStormHitAimsAtTheNearestFighterInSight) {
    Overwatch o;
    Fighter& near = o.s.fighter({6, 0, 0}, "Near");
    Fighter& hidden = o.s.fighter({-3, 0, 0}, "Hidden");
    // Storm damage names no attacker, so the sniper has to look for one. Hidden is closest at 3
    // units but stands behind this wall, Near is at 6 and Enemy at 20, so both sight and distance
    // decide the result.
    o.s.wall({-1.5f, 1, 0}, {0.3f, 4, 4});
    o.s.steps(1);
    o.holder.take_storm_damage(8);
    EXPECT_EQ(o.sniper->s, BackSniper::S::DEPLOY);
    EXPECT_EQ(o.sniper->target.get(), &near);
    (void)hidden;
}

TEST(BackSniper, NobodyInSightKeepsTheDamagePending) {
    Overwatch o;
    o.s.wall({0, 1, -10}, {6, 4, 0.3f});
    o.s.steps(1);
    // Six points would be enough to deploy, but there is no attacker and the wall hides the only
    // other fighter. The damage is kept rather than spent on a deployment without a target.
    o.holder.take_damage(6, nullptr, CombatStage::chest(o.holder));
    EXPECT_EQ(o.sniper->s, BackSniper::S::IDLE);
    EXPECT_DOUBLE_EQ(o.sniper->pending_damage, 6.0);
}

TEST(BackSniper, ATargetLostWhileAimingFoldsWithoutAShot) {
    Overwatch o;
    o.hit(10);
    // Forty steps are 33 of deploying and 7 of the 42 of aiming, so the shot is still 35 steps
    // away.
    o.s.steps(40);
    ASSERT_EQ(o.sniper->s, BackSniper::S::AIM);
    o.enemy.take_damage(500, nullptr, CombatStage::chest(o.enemy));
    o.s.steps(1);
    EXPECT_EQ(o.sniper->s, BackSniper::S::RETRACT);
    EXPECT_EQ(o.sniper->cd, 0.0) << "no shot, no cooldown";
}

TEST(BackSniper, AShotNoRayCanTakeFoldsWithoutFiring) {
    // A target whose place is no number (a broken snapshot) leaves no direction for the shot.
    Overwatch o;
    o.hit(10);
    o.s.steps(40);
    ASSERT_EQ(o.sniper->s, BackSniper::S::AIM);
    const float nan = std::nanf("");
    o.enemy.set_global_position({nan, nan, nan});
    o.s.listen();
    // That makes 80 steps since the hit. Aiming ends at 75; a fired shot would hold FIRE until 96,
    // while folding directly lasts until 108. RETRACT at this point therefore shows that FIRE was
    // skipped.
    o.s.steps(40);  // past the 0.7 s of aim
    EXPECT_EQ(o.sniper->s, BackSniper::S::RETRACT);
    EXPECT_EQ(o.sniper->cd, 0.0) << "no shot, no cooldown";
    EXPECT_FALSE(o.s.heard("shoot_sniper"));
    const glm::vec3 p = o.holder.global_position();
    // The sum is finite only if no coordinate is NaN or infinite, so one check covers all three.
    // Recoil along a direction that is no number would have spoiled the holder's position.
    EXPECT_TRUE(std::isfinite(p.x + p.y + p.z)) << "no recoil that is no number";
}

TEST(BackSniper, TheHoldersDeathFoldsTheArmAtOnce) {
    Overwatch o(true);
    o.hit(10);
    o.s.steps(40);
    ASSERT_EQ(o.sniper->s, BackSniper::S::AIM);
    ASSERT_TRUE(o.sniper->laser()->visible());
    const double enemy_hp = o.enemy.hp;
    o.holder.take_damage(500, &o.enemy, CombatStage::chest(o.holder));
    // No step runs after the fatal hit, so the folding has to happen within the damage call
    // itself.
    EXPECT_EQ(o.sniper->s, BackSniper::S::IDLE);
    EXPECT_FALSE(o.sniper->target.get());
    EXPECT_FALSE(o.sniper->laser()->visible());
    expect_near(o.sniper->arm()->position(), BackSniper::REST_POS, "folded");
    // The shot was due 35 steps after the death, so 60 steps go well past it.
    o.s.steps(60);
    EXPECT_DOUBLE_EQ(o.enemy.hp, enemy_hp);
    EXPECT_EQ(o.sniper->cd, 0.0);
}

TEST(BackSniper, SitsOnTheBackMountWithItsArmWhereItBelongs) {
    Overwatch o(true);
    ASSERT_TRUE(o.holder.character);
    Node3D* mount = o.holder.character->joint("back_mount");
    ASSERT_TRUE(mount);
    Node3D* model = o.sniper->model();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->parent(), mount);
    EXPECT_TRUE(model->visible());
    expect_near(model->position(), {0, 0, 0}, "the plate sits on the mount");
    expect_near(rest_position("back_mount"), {0, 1.14f, 0.17f}, "the mount, behind the torso");

    // Folded: the arm's pivot right of the spine and behind the plate, the rifle standing up.
    Node3D* arm = o.sniper->arm();
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->parent(), model);
    expect_near(arm->position(), {0.14f, 0.18f, 0.06f}, "folded arm");
    // Unturned, the barrel points along -z. A quarter turn about x stands it up, and 0.25 more
    // leans it back: the muzzle, 1.15 along the barrel, ends about 1.11 above the pivot and 0.28
    // behind it, which the checks on muzzle_local rely on.
    const glm::mat3 folded = basis_from_euler({1.5707963f + 0.25f, 0, 0});
    for (int c = 0; c < 3; ++c) expect_near(arm->transform().basis[c], folded[c], "folded rotation");
    ASSERT_TRUE(o.sniper->rifle());
    EXPECT_EQ(o.sniper->rifle()->parent(), arm);
    expect_near(o.sniper->rifle()->position(), {0, 0, 0}, "rifle on the arm");
    auto* muzzle = dynamic_cast<Node3D*>(o.sniper->rifle()->find_child("Muzzle", false));
    ASSERT_TRUE(muzzle);
    expect_near(muzzle->position(), {0, 0, -1.15f}, "muzzle down the barrel");
    // In the wearer's frame (facing -z): the folded barrel rises behind the back, clear of it.
    const Transform3 body = o.holder.character->global_transform();
    const glm::vec3 arm_local = body.inverse().xform(arm->global_position());
    const glm::vec3 muzzle_local = body.inverse().xform(muzzle->global_position());
    EXPECT_GT(arm_local.x, 0.0f) << "right of the spine";
    EXPECT_GT(arm_local.z, 0.17f) << "behind the back";
    EXPECT_GT(muzzle_local.z, arm_local.z) << "the folded barrel leans back, away from the wearer";
    EXPECT_GT(muzzle_local.y, arm_local.y + 1.0f) << "and stands up";

    // Deployed: raised and a little forward, the rifle turned to the target ahead.
    o.hit(10);
    o.s.steps(33);
    ASSERT_EQ(o.sniper->s, BackSniper::S::AIM);
    o.s.steps(10);
    expect_near(arm->position(), {0.16f, 0.5f, -0.02f}, "raised arm");
    const glm::vec3 aim_local = body.inverse().xform_dir(muzzle->global_position() - arm->global_position());
    // With a barrel of 1.15, a reach of more than 1.0 forward keeps it within about 30 degrees of
    // straight ahead.
    EXPECT_LT(aim_local.z, -1.0f) << "the barrel points ahead, at the enemy";
    // The gameplay muzzle, taken from a body at rest, sits where the raised rifle's muzzle is.
    const glm::vec3 shot = o.sniper->shot_muzzle(CombatStage::chest(o.enemy) + glm::vec3(0, 0.1f, 0));
    // (The brace clip crouches the drawn body a little, which moves the drawn one by decimetres.)
    EXPECT_NEAR(glm::distance(shot, muzzle->global_position()), 0.0f, 0.4f);
}

TEST(BackSniper, NetworkStateIsRangeChecked) {
    Overwatch o;
    struct Case {
        Record s;
        BackSniper::S want;
    };
    for (const Case& c :
         {Case{2, BackSniper::S::AIM}, Case{4, BackSniper::S::RETRACT}, Case{0, BackSniper::S::IDLE},
          Case{5, BackSniper::S::IDLE}, Case{-1, BackSniper::S::IDLE}, Case{"AIM", BackSniper::S::IDLE}}) {
        // Starting from FIRE, which no case expects, shows that the result comes from net_set and
        // is not left over. States outside the range or of the wrong type become IDLE, and a
        // negative cooldown becomes 0.
        o.sniper->s = BackSniper::S::FIRE;
        o.sniper->net_set({{"x", {{"cd", -3.0}, {"s", c.s}}}});
        EXPECT_EQ(o.sniper->s, c.want) << c.s.dump();
        EXPECT_EQ(o.sniper->cd, 0.0);
        // The HUD puts the state into words, so it is read after bad values too.
        EXPECT_NO_THROW(o.sniper->hud_info());
    }
    o.sniper->net_set({{"x", {{"cd", 12.5}, {"s", 1}}}});
    const Record x = o.sniper->net_get()["x"];
    EXPECT_EQ(x["cd"], 12.5);
    EXPECT_EQ(x["s"], 1);
    EXPECT_EQ(o.sniper->hud_info()["state"], "DEPLOY");
}

}  // namespace
}  // namespace zd::game
