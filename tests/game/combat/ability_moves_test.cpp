// Dash, blink and grapple: how far and fast they carry a fighter, and what ends or refuses them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ability_stage.h"

namespace zd::game::test {
namespace {

// One simulation step. The tests that call move() by hand pass this same length, and one expected
// distance allows a step of travel.
constexpr double DT = 1.0 / 60.0;

TEST(Dash, BurstsAlongTheMoveInputOrTheFacingForAFifthOfASecond) {
    AbilityStage s;
    struct Case {
        glm::vec2 move;
        // Yaw 0 faces -z and a positive yaw turns left, so half of pi faces -x.
        float face_yaw;
        glm::vec3 dir;
    };
    const Case cases[] = {
        {{0, 0}, 0.0f, {0, 0, -1}},                              // no input: where it faces
        {{0, 0}, std::numbers::pi_v<float> / 2, {-1, 0, 0}},     // facing left
        {{1, 0}, 0.0f, {1, 0, 0}},                               // moving right
        {{0.05f, 0.05f}, std::numbers::pi_v<float>, {0, 0, 1}},  // input too small: facing
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        Fighter& f = s.standing({x, 0, 0});
        // Fighters stand 40 m apart, so a 9 m dash cannot reach the one from another case.
        x += 40.0f;
        auto& dash = s.give<Abilities::Dash>(f, "dash");
        f.intents.in_move = c.move;
        f.face_yaw = c.face_yaw;
        ASSERT_TRUE(dash.try_use());
        EXPECT_NEAR(glm::length(dash.dir - c.dir), 0.0f, 1e-5f);
        // The invulnerability outlasts the 0.2 s burst by a tenth of a second.
        EXPECT_DOUBLE_EQ(f.invuln_t, 0.3);
        EXPECT_DOUBLE_EQ(dash.cooldown_left, 4.0);
        s.steps(1);
        EXPECT_NEAR(f.velocity.x, c.dir.x * 45.0f, 1e-3f) << "9 m in 0.2 s";
        EXPECT_NEAR(f.velocity.z, c.dir.z * 45.0f, 1e-3f);
        // One step has already run, so 11 more make the 12 that 0.2 s holds.
        EXPECT_EQ(s.steps_until([&] { return !dash.active; }), 11) << "12 steps of burst in all";
        // Clears the held input so this fighter does not keep walking while the later cases run.
        f.intents.in_move = {0, 0};
    }
}

TEST(Dash, LeavesTheVerticalSpeedAlone) {
    AbilityStage s;
    Fighter& dasher = s.fighter({0, 30, 0});
    // The twin starts at the same height and speed without dashing, so it supplies the expected
    // fall and the test needs no gravity figure of its own.
    Fighter& twin = s.fighter({20, 30, 0});
    dasher.velocity.y = twin.velocity.y = 4.0f;
    auto& dash = s.give(dasher, "dash");
    ASSERT_TRUE(dash.try_use());
    s.steps(6);
    EXPECT_FLOAT_EQ(dasher.velocity.y, twin.velocity.y);
    EXPECT_NEAR(std::hypot(dasher.velocity.x, dasher.velocity.z), 45.0f, 1e-3f);
}

TEST(Dash, AtLevelThreeItsTrailHitsNearFightersOncePerDash) {
    AbilityStage s;
    Fighter& dasher = s.standing({0, 0, 0});
    // Both stand beside the 9 m path, 1.2 m and 3 m off it. The trail passes the near one over
    // several steps, so a hit on each step would take more than 18.
    Fighter& near = s.standing({1.2f, 0, -4});
    Fighter& far = s.standing({3.0f, 0, -4});
    auto& dash = s.give(dasher, "dash", 3);
    EXPECT_NEAR(dash.cooldown_total, 2.788, 1e-9);
    ASSERT_TRUE(dash.try_use());
    s.steps(30);
    EXPECT_DOUBLE_EQ(near.hp, 82.0) << "18 once";
    EXPECT_DOUBLE_EQ(far.hp, 100.0);
    EXPECT_EQ(near.last_source.get(), &dasher);

    // The same layout moved 40 m aside, with a level 1 dash, shows that the damage comes from the
    // level and not from running past.
    Fighter& other = s.standing({40, 0, 0});
    Fighter& beside = s.standing({41.2f, 0, -4});
    auto& plain = s.give(other, "dash");
    ASSERT_TRUE(plain.try_use());
    s.steps(30);
    EXPECT_DOUBLE_EQ(beside.hp, 100.0) << "only the level-3 trail hurts";
}

struct BlinkCase {
    const char* what;
    float wall;  // m ahead of the start, 0 for none
    float pitch;
    bool lands;
    glm::vec3 landing;
};

TEST(Blink, JumpsAlongTheAimToTheGroundAndFailsFreeAtANearWallOrNoGround) {
    // Aiming up by 1.2 rad gives a rise of 0.93, which is held to 0.6, and a forward part of
    // 0.362. Normalising again divides by 0.701, so the jump covers 16 * 0.362 / 0.701, about 8.27
    // m forward, before it drops to the ground.
    const float ahead = std::cos(1.2f);
    const float clamp_len = std::sqrt(0.6f * 0.6f + ahead * ahead);
    const BlinkCase cases[] = {
        {"open ground: the full 16 m", 0, 0, true, {0, 0, -16}},
        {"a wall 10 m ahead: 0.7 m short of it", 10, 0, true, {0, 0, -9.3f}},
        {"a wall 2.9 m ahead: no blink", 2.9f, 0, false, {}},
        {"aim up: the climb is held to 0.6", 0, 1.2f, true, {0, 0, -16 * ahead / clamp_len}},
    };
    for (const BlinkCase& c : cases) {
        AbilityStage s;
        Fighter& f = s.standing();
        // The wall is 1 m thick, so its centre goes half a metre further to put the near face at
        // exactly c.wall.
        if (c.wall > 0) s.wall({0, 2, -(c.wall + 0.5f)}, {8, 4, 1});
        s.steps(1);
        auto& blink = s.give(f, "blink");
        f.intents.aim_pitch = c.pitch;
        // The sideways 10 should come out as 3 and the upward 5 as 0.
        f.velocity = {10, 5, 0};
        const glm::vec3 before = f.global_position();
        EXPECT_EQ(blink.try_use(), c.lands) << c.what;
        // A refused blink must leave both the cooldown and the position untouched.
        if (!c.lands) {
            EXPECT_EQ(blink.cooldown_left, 0.0) << c.what;
            EXPECT_EQ(f.global_position(), before);
            continue;
        }
        EXPECT_DOUBLE_EQ(blink.cooldown_left, 9.0);
        EXPECT_NEAR(glm::length(f.global_position() - c.landing), 0.0f, 0.02f) << c.what;
        EXPECT_NEAR(glm::length(f.velocity - glm::vec3(3, 0, 0)), 0.0f, 1e-4f) << "30 % kept, none up";
        EXPECT_DOUBLE_EQ(f.invuln_t, 0.25);
    }
}

TEST(Blink, NeedsGroundWithin40MetresBelowTheTarget) {
    AbilityStage s;
    Fighter& f = s.standing({190, 0, 0});
    auto& blink = s.give(f, "blink");
    // From x = 190 the 16 m jump would end at 206, beyond the floor. The opposite aim ends at 174,
    // over solid ground.
    f.intents.aim_yaw = -std::numbers::pi_v<float> / 2;  // toward +x, off the floor's edge at 200
    EXPECT_FALSE(blink.try_use());
    EXPECT_EQ(blink.cooldown_left, 0.0);
    f.intents.aim_yaw = std::numbers::pi_v<float> / 2;
    EXPECT_TRUE(blink.try_use());
    EXPECT_NEAR(f.global_position().x, 174.0f, 0.02f);
}

TEST(Blink, AtLevelThreeTheArrivalSendsOutAShockwave) {
    for (int level : {1, 3}) {
        AbilityStage s;
        Fighter& f = s.standing();
        // Stands 2 m from the landing point, so the level 1 round shows that arriving there does
        // no harm without the shockwave.
        Fighter& near = s.standing({2, 0, -16});
        auto& blink = s.give(f, "blink", level);
        ASSERT_TRUE(blink.try_use());
        if (level == 1) {
            EXPECT_DOUBLE_EQ(near.hp, 100.0);
            continue;
        }
        EXPECT_LT(near.hp, 100.0);
        EXPECT_GE(near.hp, 86.0) << "at most 14";
        EXPECT_DOUBLE_EQ(f.hp, 100.0) << "the blinker lands invulnerable";
    }
}

TEST(Grapple, FailsFreeAtNothingAndPullsTowardTheHook) {
    AbilityStage s;
    Fighter& f = s.standing();
    f.is_player = true;
    auto& grapple = s.give<Abilities::Grapple>(f, "grapple");
    f.intents.aim_pitch = 1.4f;  // the sky
    s.listen();
    EXPECT_FALSE(grapple.try_use());
    EXPECT_TRUE(s.heard("error"));
    EXPECT_EQ(grapple.cooldown_left, 0.0);

    // The near face is at z = -30, which is where the hook must land.
    s.wall({0, 5, -30.5f}, {10, 10, 1});
    s.steps(1);
    f.intents.aim_pitch = 0.0f;
    s.listen();
    ASSERT_TRUE(grapple.try_use());
    EXPECT_TRUE(s.heard("grapple_fire") && s.heard("grapple_hit"));
    EXPECT_NEAR(grapple.hook.z, -30.0f, 1e-3f);
    EXPECT_DOUBLE_EQ(grapple.time_left, 1.4);
    EXPECT_EQ(f.movement_override(), &grapple);
    // The velocity closes on the pull at a rate of 8 a second, so half a second covers 1 - e^-4,
    // about 98 %: 37.3 of 38.
    s.steps(30);
    EXPECT_NEAR(glm::length(f.velocity), 38.0f, 1.0f) << "near the pull speed after half a second";
    EXPECT_LT(f.velocity.z, -36.0f);
    const int more = s.steps_until([&] { return !grapple.active; });
    ASSERT_GT(more, 0);
    // The pull ends within 3 m of the hook, measured from 1 m above the feet. The slack is one
    // step of travel, 38 / 60 or about 0.63 m.
    EXPECT_LT(glm::length(grapple.hook - (f.global_position() + glm::vec3(0, 1, 0))), 3.0f + 38.0f * DT);
    EXPECT_EQ(f.movement_override(), nullptr);
}

TEST(Grapple, EachStepOfThePull) {
    AbilityStage s;
    Fighter& f = s.standing();
    auto& grapple = s.give<Abilities::Grapple>(f, "grapple");
    // State is set directly instead of through try_use(), so single calls of move() can be checked
    // against exact numbers.
    grapple.active = true;
    grapple.hook = {0, 1, -50};
    const auto pulled = [&](const glm::vec3& v0, double speed) {
        // Each step closes 1 - e^(-8/60), about 12.5 %, of the gap to the pull velocity. From {2,
        // 0, 0} at speed 38 that gives about {1.75, 0, -4.74}.
        return v0 + (glm::vec3(0, 0, -speed) - v0) * static_cast<float>(1.0 - std::exp(-8.0 * DT));
    };
    for (int level : {1, 2, 3}) {
        grapple.level = level;
        grapple.time_left = 1.4;
        f.velocity = {2, 0, 0};
        EXPECT_TRUE(grapple.move(f, DT, true));
        // Each level adds a quarter of the base speed: 38, 47.5 and 57.
        const double speed = 38.0 * (1.0 + 0.25 * (level - 1));
        EXPECT_NEAR(glm::length(f.velocity - pulled({2, 0, 0}, speed)), 0.0f, 2e-3f) << level;
    }
    EXPECT_DOUBLE_EQ(Abilities::Grapple().pull_speed(), 38.0);

    struct Case {
        const char* what;
        // The step's time comes off before the tests. A start of 1.3 leaves 1.283, above the 1.2
        // at which jumping begins to count, while 1.21 leaves 1.193 and lets go; 0.01 drops below
        // zero.
        double time_left;
        bool jump;
        bool ends;
    };
    const Case cases[] = {
        {"jump in the first 0.2 s: it keeps pulling", 1.3, true, false},
        {"jump later: it lets go", 1.21, true, true},
        {"no jump", 1.21, false, false},
        {"out of time", 0.01, false, true},
    };
    grapple.level = 1;
    for (const Case& c : cases) {
        grapple.active = true;
        grapple.time_left = c.time_left;
        // Hooked up again for each case, because a case that ends the pull also clears the
        // override.
        f.set_movement_override(grapple, grapple);
        f.intents.in_jump = c.jump;
        f.velocity = {0, 0, -10};
        // Even the step that ends the pull returns true, since it still moved the fighter.
        EXPECT_TRUE(grapple.move(f, DT, true)) << c.what;
        EXPECT_EQ(!grapple.active, c.ends) << c.what;
        // Letting go keeps 80 % of the speed, whether a jump or the time ended it.
        const glm::vec3 want = pulled({0, 0, -10}, 38.0) * (c.ends ? 0.8f : 1.0f);
        EXPECT_NEAR(glm::length(f.velocity - want), 0.0f, 2e-3f) << c.what;
        EXPECT_EQ(f.movement_override() == nullptr, c.ends) << c.what;
    }
    f.intents.in_jump = false;
    // Within 3 m of the hook the pull ends.
    grapple.active = true;
    grapple.time_left = 1.0;
    // Measured from 1 m above the feet, this is 2.9 m away, just inside the limit.
    grapple.hook = f.global_position() + glm::vec3(0, 1, -2.9f);
    grapple.move(f, DT, true);
    EXPECT_FALSE(grapple.active);
    // Once it has ended, the next call gives the fighter back its own movement.
    f.set_movement_override(grapple, grapple);
    EXPECT_FALSE(grapple.move(f, DT, true));
    EXPECT_EQ(f.movement_override(), nullptr);
}

TEST(Grapple, RunsOutAfterOnePointFourSecondsAndEndsWithItsOwner) {
    AbilityStage s;
    Fighter& f = s.standing();
    // The near face is 59.5 m away and 1.4 s at 38 m/s covers at most 53.2 m, so the time must run
    // out before the distance can end the pull.
    s.wall({0, 5, -60.0f}, {10, 10, 1});
    s.steps(1);
    auto& grapple = s.give<Abilities::Grapple>(f, "grapple");
    ASSERT_TRUE(grapple.try_use());
    EXPECT_NEAR(s.steps_until([&] { return !grapple.active; }), 84, 1) << "1.4 s, still short of the hook";

    grapple.cooldown_left = 0.0;
    // Back at the start so that the second shot has the same wall ahead of it.
    f.set_global_position({0, 0, 0});
    s.steps(1);
    ASSERT_TRUE(grapple.try_use());
    s.steps(5);
    f.take_damage(500, nullptr, {});
    EXPECT_FALSE(grapple.active);
    EXPECT_EQ(f.movement_override(), nullptr);
}

}  // namespace
}  // namespace zd::game::test
