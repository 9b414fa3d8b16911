// The pose animator over plain inputs: base layers by mode, run styles, weapon poses, landing.
#include <cmath>

#include <gtest/gtest.h>

#include "anim_rig.h"

namespace zd::game {
namespace {

using test::DT;
using Rig = test::AnimRig;

// The first update already moves the pose: cur closes the fraction 1 - exp(-rate * dt) of its
// distance to the target, starting from zero. The dead mode's rate of 6 gives k = 0.095 at 60
// steps a second, so a target of 1.3 on ShR.z shows as about 0.124. A body that snapped to its
// first target would show 1.3 here.
TEST(CharAnim, NewBodyEasesFromRestAtRate16) {
    Rig r;
    r.in.set_mode("dead");  // a pose far from rest, independent of the clock
    r.anim.update(DT);
    EXPECT_FLOAT_EQ(r.anim.rate(), 6.0f);
    const float k = 1.0f - std::exp(-6.0f * static_cast<float>(DT));
    EXPECT_NEAR(r.anim.cur()[Ch::ShR].z, 1.3f * k, 1e-5);
    Rig idle;
    idle.anim.update(DT);
    EXPECT_FLOAT_EQ(idle.anim.rate(), 16.0f);
}

// One row per (mode, speed, run style): channels of the target pose after a single step, when
// the gait phase is still known exactly (it starts at 0 and advances by dt * (speed*stride + 1)).
struct PoseCase {
    const char* mode;
    float speed;
    const char* style;
    Ch ch;
    glm::vec3 want;
    float rate;
};

class PoseTable : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseTable, TargetChannel) {
    const PoseCase& c = GetParam();
    Rig r;
    r.in.set_mode(c.mode);
    r.in.speed = c.speed;
    r.in.run_style = c.style;
    r.step();
    const glm::vec3 got = r.tgt(c.ch);
    EXPECT_NEAR(got.x, c.want.x, 2e-3) << c.mode << " " << c.speed << " " << c.style;
    EXPECT_NEAR(got.y, c.want.y, 2e-3);
    EXPECT_NEAR(got.z, c.want.z, 2e-3);
    EXPECT_FLOAT_EQ(r.anim.rate(), c.rate);
}

// Repeats the animator's phase after exactly one step from 0, so a row can state a swinging
// channel as a formula. For ph(7, 1.6) the phase is (11.2 + 1) / 60 = 0.203, and the HipL row then
// expects 0.95 * sin(0.203) = 0.192. It holds for one step only; PoseTable must not step twice.
float ph(float speed, float stride) { return static_cast<float>(DT) * (speed * stride + (speed > 0.3f ? 1 : 0)); }

// Constant channels pin a style or mode by itself, while rows with ph() also depend on the stride,
// so a stride change breaks them too. An unknown run style must give the default run's elbow,
// 1.25, and an unknown emote the idle legs even at 5 m/s. The strength row is a blend, 15 per cent
// idle arm and 85 per cent of its own -0.62: -0.018 - 0.527 = -0.545 on z.
INSTANTIATE_TEST_SUITE_P(
    Modes, PoseTable,
    ::testing::Values(
        // idle: arms out a little, elbows bent 0.12
        PoseCase{"", 0.0f, "run_default", Ch::ShL, {0.04f * std::sin(1.9f * DT), 0, -0.12f}, 16},
        PoseCase{"", 0.0f, "run_default", Ch::ElR, {0.12f, 0, 0}, 16},
        // running at 7 m/s: r = 1, A = 0.95 on the hips, lean -0.15
        PoseCase{"", 7.0f, "run_default", Ch::HipL, {0.95f * std::sin(ph(7, 1.6f)), 0, -0.03f}, 16},
        PoseCase{"", 7.0f, "run_default", Ch::Torso, {-0.15f, 0.12f * std::sin(ph(7, 1.6f)), 0}, 16},
        PoseCase{"", 7.0f, "run_default", Ch::ElL, {1.25f, 0, 0}, 16},
        PoseCase{"", 10.5f, "run_default", Ch::Torso, {-0.205f, 0.18f * std::sin(ph(10.5f, 1.6f)), 0}, 16},
        PoseCase{"", 7.0f, "run_sprinter", Ch::ElL, {1.7f, 0, 0}, 16},
        PoseCase{"", 7.0f, "run_ninja", Ch::ShL, {-1.05f - 0.1425f * std::sin(ph(7, 1.6f)), 0, -0.05f}, 16},
        PoseCase{"", 7.0f, "run_zombie", Ch::ShR, {1.55f + 0.095f * std::sin(ph(7, 1.6f)), 0, 0.05f}, 16},
        PoseCase{"", 7.0f, "run_robot", Ch::ElR, {1.57f, 0, 0}, 16},
        PoseCase{"", 7.0f, "run_robot", Ch::HipL, {0, 0, -0.03f}, 16},  // phase quantised to 0
        PoseCase{"", 7.0f, "run_superhero", Ch::ShR, {3.0f, 0, 0.05f}, 16},
        PoseCase{"", 7.0f, "run_floaty", Ch::ShR, {0.57f * std::sin(ph(7, 1.3f)), 0, 0.55f}, 16},
        PoseCase{"", 7.0f, "run_unknown", Ch::ElL, {1.25f, 0, 0}, 16},
        // the other modes
        PoseCase{"drop", 0.0f, "run_default", Ch::Hips, {-1.4f, 0, 0}, 8},
        PoseCase{"glide", 0.0f, "run_default", Ch::ShL, {2.9f, 0, -0.32f}, 8},
        PoseCase{"fly", 0.0f, "run_default", Ch::ShR, {0.5f, 0, 0.5f}, 9},
        PoseCase{"dead", 0.0f, "run_default", Ch::Head, {0.3f, 0.3f, 0}, 6},
        PoseCase{"car", 0.0f, "run_default", Ch::ElL, {0.12f, 0, 0}, 16},
        PoseCase{"strength", 0.0f, "run_default", Ch::ShL, {0.15f * 0.04f * std::sin(1.9f * DT), 0,
                                                             -0.15f * 0.12f - 0.85f * 0.62f}, 12},
        PoseCase{"speed", 14.0f, "run_default", Ch::Head, {0.7f, 0, 0}, 20},
        PoseCase{"charge_fly", 0.0f, "run_default", Ch::ElL, {1.4f, 0, 0}, 22},
        PoseCase{"charge_speed", 0.0f, "run_default", Ch::ShL, {0, 0, -0.2f}, 24},
        PoseCase{"charge_strength", 0.0f, "run_default", Ch::ShL, {0.2f, 0, 0}, 18},
        PoseCase{"emote_salute", 0.0f, "run_default", Ch::ElR, {2.0f, 0, 0}, 16},
        PoseCase{"emote_robot", 0.0f, "run_default", Ch::ShL, {1.57f, 0, -0.1f}, 40},
        PoseCase{"emote_nothing", 5.0f, "run_default", Ch::HipL, {0, 0, -0.03f}, 16}));

TEST(CharAnim, PhaseAdvancesByGaitFormula) {
    struct Row {
        float speed;
        const char* style;
        const char* mode;
        double per_step;
    };
    // The constant 1 joins only above 0.3 m/s, which is why 0.2 and 0.35 have different formulas.
    // Speed mode advances the phase twice in a step, by the gait and by its own term: at 10 m/s
    // that is (17 + 12) / 60 = 0.483. Flying and emotes, known or not, leave the phase alone even
    // when speed is 5.
    const Row rows[] = {
        {0.0f, "run_default", "", 0.0},
        {0.2f, "run_default", "", DT * 0.2 * 1.6},
        {0.35f, "run_default", "", DT * (0.35 * 1.6 + 1)},
        {5.0f, "run_sprinter", "", DT * (5 * 1.9 + 1)},
        {5.0f, "run_floaty", "", DT * (5 * 1.3 + 1)},
        {10.0f, "run_default", "speed", DT * (10 * 1.6 + 1) + DT * (0.6 * 10 + 6)},
        {5.0f, "run_default", "fly", 0.0},
        {5.0f, "run_default", "emote_wave", 0.0},
        {5.0f, "run_default", "emote_unknown", 0.0},
    };
    for (const Row& row : rows) {
        Rig r;
        r.in.speed = row.speed;
        r.in.run_style = row.style;
        r.in.set_mode(row.mode);
        r.step(10);
        EXPECT_NEAR(r.anim.phase(), 10 * row.per_step, 1e-6) << row.speed << " " << row.style << " " << row.mode;
    }
}

TEST(CharAnim, IdleBetween03And04StillAdvancesPhase) {
    Rig r;
    // This speed lies between two separate limits: the phase already runs as in a gait, but the
    // pose is still the idle one. Merging the two limits would break one of the checks below.
    r.in.speed = 0.35f;
    r.step();
    EXPECT_FLOAT_EQ(r.tgt(Ch::ElL).x, 0.12f);  // the idle pose
    EXPECT_GT(r.anim.phase(), 0.0);
}

TEST(CharAnim, BackwardRunLeansBackAndReverses) {
    Rig fwd, back;
    // Both rigs share 20 forward steps and then take one more each, so their phases agree when the
    // hips are compared. The backward input flips the sign of the swing and not the direction of
    // the phase: after 21 steps the phase is 3.71, and HipL.x is the exact opposite of the forward
    // rig's.
    for (Rig* r : {&fwd, &back}) {
        r->in.speed = 6.0f;
        r->step(20);
    }
    back.in.move_local = {0, -1};
    back.step();
    fwd.step();
    EXPECT_NEAR(back.tgt(Ch::Torso).x, 0.06f, 1e-6);
    EXPECT_NEAR(back.tgt(Ch::HipL).x, -fwd.tgt(Ch::HipL).x, 1e-5);
    Rig slow;
    slow.in.speed = 0.5f;
    slow.in.move_local = {0, -1};
    slow.step();
    EXPECT_LT(slow.tgt(Ch::Torso).x, 0.0f);  // at 0.5 m/s a backward input does not reverse
}

TEST(CharAnim, AirPoseFollowsVerticalSpeed) {
    Rig r;
    r.in.grounded = false;
    r.in.vy = 8.0f;
    r.step();
    EXPECT_NEAR(r.tgt(Ch::KnL).x, -1.1f, 1e-6);
    r.in.vy = -8.0f;
    r.step();
    EXPECT_NEAR(r.tgt(Ch::ShR).z, 1.15f, 1e-6);
}

TEST(CharAnim, DeathOvershootsAndHolds) {
    Rig r;
    r.in.set_mode("dead");
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        // The test moves mode_t on by hand, one DT a step, so 60 rounds cover the first second of
        // the fall. The peak is read from the target, because the eased pose at rate 6 would lag
        // and flatten it. The target goes 10 per cent past its end, 1.45 * 1.1 = 1.595, then
        // returns to 1.45 and stays.
        r.in.mode_t += DT;
        r.step();
        peak = std::max(peak, r.tgt(Ch::Hips).x);
    }
    EXPECT_NEAR(peak, 1.595f, 0.01f);
    EXPECT_NEAR(r.tgt(Ch::Hips).x, 1.45f, 1e-6);
}

TEST(CharAnim, WeaponLayerOnlyInLocomotionModes) {
    struct Row {
        const char* mode;
        const char* pose;
        bool aiming;
        Ch ch;
        glm::vec3 want;
    };
    // With aim_pitch at 0.3 the pistol arm takes the whole pitch on top of a quarter turn, and the
    // rifle arm 0.9 of it, 0.27. The emote and charge rows expect their own arm values although a
    // pistol is aimed, so the weapon layer must stay out of those modes. An unknown pose leaves
    // the idle elbow at 0.12.
    const Row rows[] = {
        {"", "pistol", true, Ch::ShR, {1.5708f + 0.3f, 0, 0.05f}},
        {"", "rifle", true, Ch::ShR, {1.05f + 0.27f, 0, 0.2f}},
        {"", "launcher", false, Ch::ElR, {2.1f, 0, 0}},
        {"", "melee", false, Ch::ElR, {1.3f, 0, 0}},
        {"", "bow", true, Ch::ElR, {1.35f, 0, 0}},  // draw 0.5
        {"speed", "core", true, Ch::ElR, {1.5f, 0, 0}},
        {"emote_wave", "pistol", true, Ch::ShR, {0, 0, 2.6f}},
        {"charge_fly", "pistol", true, Ch::ShR, {-0.3f, 0, 0.45f}},
        {"", "unknown_pose", true, Ch::ElR, {0.12f, 0, 0}},
    };
    for (const Row& row : rows) {
        Rig r;
        r.in.set_mode(row.mode);
        r.in.pose = row.pose;
        r.in.aiming = row.aiming;
        r.in.aim_pitch = 0.3f;
        r.anim.set_draw(0.5f);
        r.step();
        const glm::vec3 got = r.tgt(row.ch);
        EXPECT_NEAR(got.x, row.want.x, 1e-3) << row.mode << " " << row.pose;
        EXPECT_NEAR(got.z, row.want.z, 1e-3) << row.mode << " " << row.pose;
    }
}

TEST(CharAnim, RaisedPoseKeepsTheBaseLean) {
    Rig r;
    r.in.speed = 7.0f;
    r.in.sprint = true;
    r.in.pose = "sniper";
    r.in.aiming = true;
    r.step();
    // The weapon layer treats the torso's axes differently. The forward lean on x is still that of
    // the sprinting body, while y is exactly 0.35, with none of the run's small swinging twist
    // left in it. Overwriting the whole vector would lose the lean.
    EXPECT_NEAR(r.tgt(Ch::Torso).x, -0.23f, 1e-5);
    EXPECT_NEAR(r.tgt(Ch::Torso).y, 0.35f, 1e-6);
    EXPECT_NEAR(r.tgt(Ch::Head).z, 0.08f, 1e-6);
}

TEST(CharAnim, LandingStartsAClipWithImpact) {
    Rig r;
    r.in.grounded = false;
    r.in.vy = -30.0f;
    r.step();
    r.in.grounded = true;
    r.step();
    ASSERT_EQ(r.anim.clips().size(), 1u);
    EXPECT_EQ(r.anim.clips()[0].name, "land");
    EXPECT_NEAR(r.anim.clips()[0].dur, 0.32 + 0.15 * 1.6, 1e-6);
    // a second landing inside the cooldown starts nothing new
    r.in.grounded = false;
    r.step();
    r.in.grounded = true;
    r.step();
    // The clip counts the step that starts it, so the landing step and the two after it make 3 *
    // DT. A second landing that restarted the clip would leave t at one DT.
    EXPECT_NEAR(r.anim.clips()[0].t, 3 * DT, 1e-9);
    // no landing clip in other modes
    Rig g;
    g.in.set_mode("glide");
    g.in.grounded = false;
    g.step();
    g.in.grounded = true;
    g.step();
    EXPECT_TRUE(g.anim.clips().empty());
}

TEST(CharAnim, NonFiniteInputsNeverReachThePose) {
    Rig r;
    r.in.speed = std::nanf("");
    r.in.turn_rate = INFINITY;
    r.in.fly_roll = std::nanf("");
    // One rig goes through all the modes on purpose. The eased pose carries over from step to
    // step, and a NaN that once entered it would never ease out again, so the single check after
    // the loop covers every mode.
    for (const char* m : {"", "speed", "drop", "fly"}) {
        r.in.set_mode(m);
        r.step(3);
    }
    for (const glm::vec3& v : r.anim.cur().ch)
        for (int a = 0; a < 3; ++a) EXPECT_TRUE(std::isfinite(v[a]));
    // A NaN time step must not reach the clock either, since every later sum would then be NaN as
    // well.
    r.anim.update(std::nan(""));
    EXPECT_TRUE(std::isfinite(r.anim.clock()));
}

}  // namespace
}  // namespace zd::game
