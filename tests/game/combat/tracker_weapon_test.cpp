// The tracker: the scan and its limits, the lock's timing, losing it behind a wall, out of
// range and by switching away, the darts it fires, and what the network may set.
#include "game/combat/tracker_weapon.h"

#include <gtest/gtest.h>

#include "combat_stage.h"

namespace zd::game {
namespace {

using test::CombatStage;

// A stage with one fighter holding the tracker, which records banners and lock changes in the
// order they arrive. The callbacks capture this, so the object has to stay where it was built.
struct Tracking {
    CombatStage s;
    Fighter& holder = s.fighter({0, 0, 0}, "Holder");
    TrackerWeapon* tracker = nullptr;
    std::vector<std::string> banners;
    std::vector<Fighter*> changes;

    Tracking() {
        tracker = &s.arm<TrackerWeapon>(holder, "hunter");
        holder.is_player = true;
        s.fx->banner.connect(
            s.fx, [this](const std::string& t, const std::string&, const Color&) { banners.push_back(t); });
        tracker->lock_changed.connect(s.fx, [this](Fighter* f) { changes.push_back(f); });
        s.steps(1);
    }
    // Aims at where the fighter's chest is now; it does not follow a fighter that moves
    // afterwards.
    void look_at(const Fighter& f) { CombatStage::aim_at(holder, CombatStage::chest(f)); }
};

TEST(TrackerWeapon, LocksEightTenthsAfterTheScanChoseTheTarget) {
    Tracking t;
    Fighter& far = t.s.fighter({0, 0, -50}, "Far");
    t.look_at(far);
    // Choosing and locking are timed apart: the scan sets the target first, and the 0.8 s count
    // from there. Measuring from the start would add the wait for the scan.
    const int chosen = t.s.steps_until([&] { return t.tracker->lock_target.get() == &far; });
    ASSERT_GT(chosen, 0);
    EXPECT_FALSE(t.tracker->locked);
    t.s.listen();
    const int locked = t.s.steps_until([&] { return t.tracker->locked; });
    EXPECT_NEAR(locked, 48, 1);  // 0.8 s of steps
    EXPECT_TRUE(t.s.heard("lock_on"));
    // The signal fires when the lock completes, once, and not when the scan picks its target.
    EXPECT_EQ(t.changes, std::vector<Fighter*>{&far});
    EXPECT_EQ(t.tracker->hud_info()["lock_target"], "Far");
    EXPECT_TRUE(t.tracker->hud_info()["locked"].get<bool>());
    // While it holds, the target is revealed.
    t.s.steps(1);
    // The reveal reaches at least 0.4 s past the present moment, with a small allowance for
    // rounding.
    EXPECT_GE(far.revealed_until, t.s.tree.sim_time() + 0.4 - 1e-9);
}

TEST(TrackerWeapon, TheScanSkipsTheTooNearTheFarAndTheOffAim) {
    struct Case {
        glm::vec3 at;
        const char* why;
    };
    // Each place breaks one limit and keeps the others. The last is 45 degrees off the aim but
    // about 57 m away, well within the 90 m range, so it is the cone that rejects it.
    for (const Case& c : {Case{{0, 0, -1.2f}, "nearer than 2 m"}, Case{{0, 0, -95}, "beyond the range"},
                          Case{{40, 0, -40}, "outside the cone"}}) {
        Tracking t;
        t.s.fighter(c.at);
        CombatStage::aim_at(t.holder, {0, 1.6f, -30});
        // One second is longer than the 0.8 s of a whole lock, so the scan has had ample time to
        // pick a target.
        t.s.steps(60);
        EXPECT_FALSE(t.tracker->lock_target.get()) << c.why;
    }
}

TEST(TrackerWeapon, ABetterCentredFighterTakesOverTheAcquisition) {
    Tracking t;
    // 8 m aside at 30 m is about 15 degrees off the aim: inside the cone, but easily beaten by a
    // fighter straight ahead.
    Fighter& side = t.s.fighter({8, 0, -30}, "Side");
    CombatStage::aim_at(t.holder, {0, 1.0f, -30});
    t.s.steps_until([&] { return t.tracker->lock_target.get() == &side; });
    // Ten of the 48 steps bring the progress to about 0.2. That is above the 0.1 checked at the
    // end, so progress carried over to the new target would be noticed.
    t.s.steps(10);
    EXPECT_GT(t.tracker->lock_progress, 0.0);
    Fighter& centre = t.s.fighter({0, 0, -30}, "Centre");
    const int taken = t.s.steps_until([&] { return t.tracker->lock_target.get() == &centre; }, 20);
    EXPECT_GT(taken, 0);
    EXPECT_LT(t.tracker->lock_progress, 0.1);
}

// The limit of 1.6 s is 96 steps. After 90 the lock must still hold, and after 12 more, 102 in
// all, it must be gone.
TEST(TrackerWeapon, ALockBehindAWallHoldsForOnePointSixSeconds) {
    Tracking t;
    Fighter& far = t.s.fighter({0, 0, -30}, "Far");
    t.look_at(far);
    ASSERT_GT(t.s.steps_until([&] { return t.tracker->locked; }), 0);
    t.s.wall({0, 1, -15}, {4, 4, 0.5f});
    t.s.steps(90);  // 1.5 s hidden
    EXPECT_TRUE(t.tracker->locked);
    EXPECT_TRUE(t.banners.empty());
    t.s.listen();
    t.s.steps(12);
    EXPECT_FALSE(t.tracker->locked);
    EXPECT_FALSE(t.tracker->lock_target.get());
    EXPECT_EQ(t.banners, std::vector<std::string>{"TARGET LOST"});
    EXPECT_TRUE(t.s.heard("lock_lost"));
    // A lost lock is announced with a null fighter, so listeners must expect null.
    EXPECT_EQ(t.changes.back(), nullptr);
}

TEST(TrackerWeapon, ALockIsLostWhenTheTargetLeavesOrDies) {
    for (const bool dies : {false, true}) {
        Tracking t;
        Fighter& far = t.s.fighter({0, 0, -60});
        t.look_at(far);
        ASSERT_GT(t.s.steps_until([&] { return t.tracker->locked; }), 0);
        if (dies)
            far.take_damage(500, nullptr, CombatStage::chest(far));
        else
            far.set_global_position({0, 0, -104});  // past 1.15 × 90 m
        // Death and distance end the lock at the next step, without the delay that a wall gets.
        // The range limit for a held lock is 103.5 m, so 104 m is just past it.
        t.s.steps(1);
        EXPECT_FALSE(t.tracker->locked) << dies;
        EXPECT_EQ(t.banners, std::vector<std::string>{"TARGET LOST"}) << dies;
    }
}

TEST(TrackerWeapon, SwitchingAwayClearsTheLockSilently) {
    Tracking t;
    Fighter& far = t.s.fighter({0, 0, -30});
    t.look_at(far);
    ASSERT_GT(t.s.steps_until([&] { return t.tracker->locked; }), 0);
    t.holder.set_slot(2, WeaponFactory::create("pistol", t.holder));
    // Recording starts after the lock is complete, so what is heard belongs to the switch.
    t.s.listen();
    t.holder.select_slot(2);
    t.s.steps(1);
    EXPECT_FALSE(t.tracker->lock_target.get());
    EXPECT_FALSE(t.tracker->locked);
    EXPECT_FALSE(t.s.heard("lock_lost"));
    EXPECT_TRUE(t.banners.empty());
    // Switching away drops the sound and the banner, but listeners are still told that the target
    // is gone.
    EXPECT_EQ(t.changes.back(), nullptr);
}

TEST(TrackerWeapon, DartsHomeOnlyOnALockedTarget) {
    for (const bool lock : {false, true}) {
        Tracking t;
        Fighter& far = t.s.fighter({0, 0, -30});
        t.look_at(far);
        if (lock) ASSERT_GT(t.s.steps_until([&] { return t.tracker->locked; }), 0);
        // In the unlocked case the shot comes on the first step after aiming, long before the 0.8
        // s are over.
        t.holder.intents.in_fire = true;
        t.s.steps(1);
        const std::vector<Projectile*> darts = t.s.projectiles();
        ASSERT_EQ(darts.size(), 1u) << lock;
        const Projectile* dart = darts[0];
        EXPECT_EQ(dart->kind, ProjectileKind::dart);
        EXPECT_DOUBLE_EQ(dart->damage, 24.0);
        EXPECT_DOUBLE_EQ(dart->speed, 38.0);
        EXPECT_DOUBLE_EQ(dart->opt.life, 5.0);
        // Without a lock the dart gets no target and a turn rate of 0, so it flies straight.
        // Damage, speed and life are the same either way.
        EXPECT_EQ(dart->opt.target.get(), lock ? &far : nullptr);
        EXPECT_DOUBLE_EQ(dart->opt.turn_rate, lock ? 5.5 : 0.0);
        EXPECT_EQ(dart->opt.avoid, lock);
    }
}

TEST(TrackerWeapon, NetworkValuesAreCheckedAndUnknownTargetsAreNone) {
    Tracking t;
    Fighter& far = t.s.fighter({0, 0, -30});
    TrackerWeapon& w = *t.tracker;
    w.net_set({{"x", {{"lp", 4.0}, {"lk", true}, {"lt", 7}}}});  // the stage numbers every fighter 7
    // Progress is clamped to 0 to 1: the 4.0 sent becomes 1, and the -1.0 below becomes 0.
    EXPECT_EQ(w.lock_progress, 1.0);
    EXPECT_TRUE(w.locked);
    // Both fighters carry the number 7, so either is a correct match.
    EXPECT_TRUE(w.lock_target.get() == &t.holder || w.lock_target.get() == &far);
    w.net_set({{"x", {{"lp", -1.0}, {"lk", "yes"}, {"lt", 99}}}});
    EXPECT_EQ(w.lock_progress, 0.0);
    // The text "yes" is not a boolean and counts as unlocked.
    EXPECT_FALSE(w.locked);
    EXPECT_FALSE(w.lock_target.get());
    // Having no target is sent as -1, not as the unknown 99 that was received.
    EXPECT_EQ(w.net_get()["x"]["lt"], -1);
}

}  // namespace
}  // namespace zd::game
