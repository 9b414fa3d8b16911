// The speed power: the rooted charge, the burst, steering that stiffens with speed, and what
// the runner meets: props, trees, fighters and walls.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "game/combat/power_speed.h"
#include "game/world/destructible.h"
#include "game/world/tree_body.h"
#include "power_stage.h"

namespace zd::game::test {
namespace {

// A runner whose power is active, standing at the origin and facing -z.
struct Runner : PowerStage {
    // Members are initialised in declaration order, after the PowerStage base: the fighter must
    // stay above the core, whose initialiser arms it.
    Fighter& f = fighter({0, 0, 0}, "Runner");
    PowerSpeed& core = powered<PowerSpeed>(f, "core_speed");

    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow.
    Runner() { EXPECT_GT(activate(f, core), 0); }

    // Builds a collision by hand, so a test can choose what is met without running into it. The
    // default normal points back at a runner heading for -z; `shape` tells which part of the
    // collider was touched, which matters for a body holding several trees.
    physics::SlideCollision contact(physics::Body* body, const glm::vec3& normal = {0, 0, 1}, int shape = 0) const {
        physics::SlideCollision c;
        c.position = f.global_position() + glm::vec3(0, 1, -0.4f);
        c.normal = normal;
        c.collider = body;
        c.shape = shape;
        return c;
    }
    // Sets the run and handles the contacts without a step between, so no acceleration or steering
    // blurs the speed read afterwards.
    void meet(const std::vector<physics::SlideCollision>& contacts, double speed) {
        core.set_run({0, 0, -1}, speed);
        core.hit_obstacles(contacts);
    }
};

TEST(PowerSpeed, ChargesRootedThenBurstsOffAtTwentyBrieflyInvulnerable) {
    PowerStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto& core = s.powered<PowerSpeed>(f, "core_speed");
    // Forward is held through the whole charge, so the zero velocity below shows that the runner
    // is rooted and not merely idle.
    f.intents.in_move = {0.0f, 1.0f};
    f.intents.in_fire = true;
    s.steps(1);
    f.intents.in_fire = false;
    EXPECT_EQ(f.power_mode, "charge_speed");
    s.steps(20);
    EXPECT_EQ(f.velocity.x, 0.0f);
    EXPECT_EQ(f.velocity.z, 0.0f);
    const int charge = s.steps_until([&] { return core.state == CoreState::active; });
    // The 21 are the step of the press and the 20 stepped before counting began.
    EXPECT_NEAR(charge + 21, steps_for(PowerSpeed::CHARGE_TIME), 1);
    EXPECT_EQ(f.power_mode, "speed");
    EXPECT_DOUBLE_EQ(core.run_speed(), PowerSpeed::BURST_SPEED);
    EXPECT_GE(f.invuln_t, 0.29);
    EXPECT_EQ(core.ribbons().size(), 4u);
    EXPECT_EQ(core.aura(), nullptr);
    // Steering straight on, it speeds up at 16 m/s² to 34.
    s.steps(steps_for(0.5));
    // From the burst at 20, half a second at 16 m/s² adds 8. The next full second would reach 44,
    // so the exact 34 below is the cap at work.
    EXPECT_NEAR(core.run_speed(), 28.0, 0.3);
    s.steps(steps_for(1.0));
    EXPECT_DOUBLE_EQ(core.run_speed(), PowerSpeed::MAX_SPEED);
    EXPECT_NEAR(std::hypot(f.velocity.x, f.velocity.z), 34.0, 1e-3);
    EXPECT_NEAR(f.fov_extra, 28.0, 1e-9);
}

TEST(PowerSpeed, AtTopSpeedItTurnsAtMostOnePointThreeRadiansASecondAndASharpTurnBrakes) {
    struct Case {
        float height;  // above the floor: in the air it turns at 0.3 of that
        double rate;
    };
    for (const Case c : {Case{0.0f, 1.3}, Case{8.0f, 0.39}}) {
        Runner r;
        r.f.set_global_position({0, c.height, 0});
        // One step lets the floor state catch up with the new height; the run is set after it so
        // that this step cannot alter the speed or direction under test.
        r.steps(1);
        ASSERT_EQ(r.f.is_on_floor(), c.height == 0.0f);
        r.core.set_run({0, 0, -1}, 34.0);
        r.f.intents.in_move = {1.0f, 0.0f};  // hard right, across the run
        r.core.move(r.f, DT, true);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp.
        const float turned = std::acos(std::clamp(glm::dot(r.core.run_dir(), glm::vec3(0, 0, -1)), -1.0f, 1.0f));
        // One step allows 1.3 / 60, about 0.0217 rad, on the floor and 0.0065 rad in the air.
        EXPECT_NEAR(turned, c.rate * DT, 1e-5) << c.height;
        EXPECT_GT(r.core.run_dir().x, 0.0f);  // to the right
        EXPECT_NEAR(r.core.run_speed(), 34.0 - 34.0 * DT, 1e-9);
    }
    Runner r;
    r.core.set_run({0, 0, -1}, 34.0);
    r.f.intents.in_move = {0.6f, 1.0f};  // about 0.54 rad off: no braking
    r.core.move(r.f, DT, true);
    // The runner is already at the cap and cannot gain speed, so an unchanged 34 means that
    // nothing was braked away.
    EXPECT_DOUBLE_EQ(r.core.run_speed(), 34.0);
}

TEST(PowerSpeed, LettingGoSlowsAtTwentyFourAndEndingSkidsDownToFourteen) {
    Runner r;
    r.core.set_run({0, 0, -1}, 30.0);
    r.f.intents.in_move = {0.0f, 0.0f};
    r.steps(steps_for(0.5));
    // Half a second at 24 m/s² takes 12 off 30. The 18 left is still above 14, so the drop made by
    // ending the power shows.
    EXPECT_NEAR(r.core.run_speed(), 18.0, 0.3);
    r.tap_reload(r.f);
    EXPECT_EQ(r.core.state, CoreState::cooldown);
    EXPECT_NEAR(std::hypot(r.f.velocity.x, r.f.velocity.z), 14.0, 1.0);
    EXPECT_DOUBLE_EQ(r.f.fov_extra, 0.0);
    EXPECT_FALSE(r.f.has_movement_override());
}

TEST(PowerSpeed, RammingACrateAtTwentyBreaksItAndLeavesSeventeen) {
    Runner r;
    Destructible* crate = Destructible::make(r.tree.root(), PropType::crate, {0, 0, -1});
    r.meet({r.contact(crate)}, 20.0);
    EXPECT_TRUE(crate->broken());
    EXPECT_DOUBLE_EQ(r.core.run_speed(), 17.0);
    // Below 20 the crate is a wall.
    Destructible* second = Destructible::make(r.tree.root(), PropType::crate, {0, 0, -1});
    // A fresh crate is needed because the first is already broken. Just under the limit the runner
    // keeps 0.3 of its speed, 5.7, as against a wall.
    r.meet({r.contact(second)}, 19.0);
    EXPECT_FALSE(second->broken());
    EXPECT_DOUBLE_EQ(r.core.run_speed(), 19.0 * 0.3);
}

TEST(PowerSpeed, ATreeInTheWayFallsAtTwentyAndLeavesSixteen) {
    Runner r;
    auto* trees = r.tree.root()->add<TreeBody>();
    PropEntry e;
    e.pos = {0, 0, -1};
    e.kind = "tree";
    e.hp = 150.0f;
    const int i = trees->add_entry(physics::ShapeDesc::cylinder(0.3f, 6.0f), e);
    // The index from add_entry goes in as the contact's shape, which is how the hit finds the one
    // tree to fell within the shared body.
    r.meet({r.contact(trees, {0, 0, 1}, i)}, 20.0);
    EXPECT_FALSE(trees->entries[static_cast<std::size_t>(i)].alive);
    EXPECT_DOUBLE_EQ(r.core.run_speed(), 16.0);
}

TEST(PowerSpeed, AFighterRammedTakesNinetyPercentOfTheSpeedUpToThirty) {
    struct Case {
        // At 34, ninety percent would be 30.6, so the cap of 30 applies; at 20 it is 18. Either
        // ram leaves 0.6 of the speed.
        double speed, damage, after;
    };
    // At 14 to 18 a fighter counts as a wall; at 13 the runner neither rams nor stumbles.
    for (const Case c : {Case{34.0, 30.0, 34.0 * 0.6}, Case{20.0, 18.0, 12.0}, Case{16.0, 0.0, 16.0 * 0.3},
                         Case{13.0, 0.0, 13.0}}) {
        Runner r;
        Fighter& v = r.fighter({0, 0, -1}, "Victim");
        r.meet({r.contact(&v)}, c.speed);
        EXPECT_NEAR(100.0 - v.hp, c.damage, 1e-9) << c.speed;
        EXPECT_NEAR(r.core.run_speed(), c.after, 1e-9) << c.speed;
        if (c.damage > 0.0) {
            // No step has run since the hit, so the stun is still at its full length.
            EXPECT_NEAR(v.stun_t, 0.4, 1e-9);
        }
    }
}

TEST(PowerSpeed, EachColliderCountsOnceAStepAndOneThatIsGoneIsPassedBy) {
    Runner r;
    Fighter& v = r.fighter({0, 0, -1}, "Victim");
    // Two contacts with the same fighter: if both counted, the second would ram at 20.4, deal
    // about 18.4 more and leave about 12.2.
    std::vector<physics::SlideCollision> contacts = {r.contact(&v), r.contact(&v, {0.1f, 0, 1})};
    {
        auto* gone = r.tree.root()->add<physics::StaticBody>("Gone");
        // Placed first, so the vanished collider is met before the victim; giving up on it would
        // leave the victim unhurt. The contact has to be made while the body still exists.
        contacts.insert(contacts.begin(), r.contact(gone));
        r.tree.root()->remove_child(gone);  // freed here: the handle reads null
    }
    r.meet(contacts, 34.0);
    EXPECT_DOUBLE_EQ(100.0 - v.hp, 30.0);
    EXPECT_DOUBLE_EQ(r.core.run_speed(), 34.0 * 0.6);
}

TEST(PowerSpeed, AWallAtTwentyFiveStunsTheRunnerAndLeavesSevenAndAHalf) {
    struct Case {
        double speed;
        bool stunned;
    };
    for (const Case c : {Case{25.0, true}, Case{20.0, false}}) {
        Runner r;
        physics::StaticBody& wall = r.wall({0, 2, -2}, {6, 4, 1});
        const double stun0 = r.f.stun_t;
        r.meet({r.contact(&wall)}, c.speed);
        // Both speeds are cut to 0.3, 25 to 7.5 and 20 to 6; only the faster hit also stuns.
        EXPECT_DOUBLE_EQ(r.core.run_speed(), c.speed * 0.3);
        EXPECT_EQ(r.f.stun_t > stun0, c.stunned) << c.speed;
        if (c.stunned) {
            EXPECT_DOUBLE_EQ(r.f.stun_t, 0.45);
        }
    }
}

TEST(PowerSpeed, RunningIntoARealWallStumbles) {
    PowerStage s;
    s.wall({0, 2, -12}, {8, 4, 1});
    Fighter& f = s.fighter({0, 0, 0});
    auto& core = s.powered<PowerSpeed>(f, "core_speed");
    ASSERT_GT(s.activate(f, core), 0);
    f.intents.in_move = {0.0f, 1.0f};
    // The whole path is used here: physics steps produce the contacts. The near face is about 11 m
    // off, where a run from 20 at 16 m/s² reaches about 27, enough to stun.
    ASSERT_GT(s.steps_until([&] { return f.stun_t > 0.0; }, 120), 0);
    // About 27 cut to 0.3 is roughly 8, so a speed below 10 shows that the wall took it.
    EXPECT_LT(core.run_speed(), 10.0);
    // Staying short of the wall's centre shows that the runner did not pass through at speed.
    EXPECT_GT(f.global_position().z, -12.0f);
}

}  // namespace
}  // namespace zd::game::test
