// Overlay clips (fades, restart, stop, records from outside) and the emote loops.
#include <cmath>

#include <gtest/gtest.h>

#include "anim_rig.h"

namespace zd::game {
namespace {

using test::DT;
using Rig = test::AnimRig;

TEST(Clips, FadeWeights) {
    struct Row {
        double t, dur, want;
    };
    const Row rows[] = {
        {0.0, 0.3, 0.0},     {0.075, 0.3, 1.0},   {0.0375, 0.3, 0.5},  // 0.3 s: in over 0.075 s
        {0.3 - 0.105, 0.3, 1.0}, {0.3 - 0.0525, 0.3, 0.5},           // out over the last 0.105 s
        {0.04, 0.5, 0.5},    {0.5 - 0.07, 0.5, 0.5},                  // >= 0.4 s: 0.08 in, 0.14 out
        {0.0125, -1.0, 0.5}, {100.0, -1.0, 1.0},                      // endless: 0.025 s in, no out
    };
    for (const Row& r : rows) EXPECT_NEAR(CharAnim::clip_weight(r.t, r.dur), r.want, 1e-4) << r.t << " " << r.dur;
}

TEST(Clips, RestartMovesLastAndStopFadesOut) {
    Rig r;
    r.anim.play("shoot", 0.3);
    r.anim.play("dash", 0.3);
    r.step(5);
    r.anim.play("shoot", 0.3);
    ASSERT_EQ(r.anim.clips().size(), 2u);
    EXPECT_EQ(r.anim.clips()[0].name, "dash");
    EXPECT_EQ(r.anim.clips()[1].name, "shoot");
    EXPECT_DOUBLE_EQ(r.anim.clips()[1].t, 0.0);

    r.anim.stop("dash");
    EXPECT_NEAR(r.anim.clips()[0].dur, 5 * DT + 0.15, 1e-9);
    r.anim.stop("not_running");
    r.step(10);  // 0.15 s later dash is gone
    ASSERT_EQ(r.anim.clips().size(), 1u);
    EXPECT_EQ(r.anim.clips()[0].name, "shoot");
}

TEST(Clips, ZeroDurationNeverShows) {
    Rig r;
    r.anim.play("land_hard", 0.0);
    r.step();
    EXPECT_TRUE(r.anim.clips().empty());
    EXPECT_FLOAT_EQ(r.anim.rate(), 16.0f);
}

TEST(Clips, EndlessClipRunsUntilStopped) {
    Rig r;
    r.anim.play("smash_raise", -1.0);
    r.step(600);
    ASSERT_EQ(r.anim.clips().size(), 1u);
    EXPECT_NEAR(r.anim.target()[Ch::ShL].x, 2.95f, 1e-3);
    r.anim.stop("smash_raise");
    r.step(10);
    EXPECT_TRUE(r.anim.clips().empty());
}

TEST(Clips, RatesRaiseButNeverLower) {
    Rig r;
    r.anim.play("reload", 1.0);
    r.step();
    EXPECT_FLOAT_EQ(r.anim.rate(), 16.0f);  // reload has no rate
    r.anim.play("smash_slam", 1.0);
    r.step();
    EXPECT_FLOAT_EQ(r.anim.rate(), 40.0f);
    Rig slow;
    slow.in.set_mode("dead");
    slow.anim.play("cast", 1.0);
    slow.step();
    EXPECT_FLOAT_EQ(slow.anim.rate(), 20.0f);
}

TEST(Clips, EquipArmsAtFullWeightFromTheFirstStep) {
    Rig plain, r;
    r.anim.play("equip", 0.45);
    r.step();
    plain.step();
    const float d = static_cast<float>(DT / 0.45) - 1;
    const float lo = -d * d * (2.70158f * d + 1.70158f);
    EXPECT_NEAR(r.anim.target()[Ch::ShR].x - plain.anim.target()[Ch::ShR].x, -1.1f * lo, 1e-5);
    EXPECT_NEAR(r.anim.target()[Ch::ShL].x - plain.anim.target()[Ch::ShL].x, -0.8f * lo, 1e-5);
}

TEST(Clips, LaterSetOverridesEarlierChange) {
    Rig r;
    r.anim.play("throw_hold", 5.0);
    r.anim.play("header", 5.0);
    r.step(10);  // both fully faded in
    EXPECT_NEAR(r.anim.target()[Ch::ShL].x, 0.4f, 1e-4);
    EXPECT_NEAR(r.anim.target()[Ch::ShL].z, -1.1f, 1e-4);
}

TEST(Clips, UnknownNameRunsItsTimeWithoutEffect) {
    Rig a, b;
    a.anim.play("no_such_clip", 0.2);
    a.step();
    b.step();
    EXPECT_EQ(a.anim.clips().size(), 1u);
    EXPECT_EQ(a.anim.target()[Ch::ShL], b.anim.target()[Ch::ShL]);
    a.step(12);
    EXPECT_TRUE(a.anim.clips().empty());
}

TEST(Clips, RecordsFromOutsideTakeDefaults) {
    // a duration that is no number never makes an endless clip
    Rig r;
    r.anim.play("smash_raise", std::nan(""));
    ASSERT_EQ(r.anim.clips().size(), 1u);
    EXPECT_DOUBLE_EQ(r.anim.clips()[0].dur, 0.5);
    r.anim.play("dash", INFINITY);
    EXPECT_DOUBLE_EQ(r.anim.clips()[1].dur, 0.5);
    r.step(31);
    EXPECT_TRUE(r.anim.clips().empty());

    // parameters that are not finite numbers, or no record at all, give the clip's defaults
    Rig good, bad, junk;
    good.anim.play("flinch", 0.35, Record{{"side", 1.0}});
    bad.anim.play("flinch", 0.35, Record{{"side", std::nan("")}});
    junk.anim.play("flinch", 0.35, Record("side"));
    for (Rig* x : {&good, &bad, &junk}) x->step(3);
    EXPECT_EQ(good.anim.target()[Ch::Torso], bad.anim.target()[Ch::Torso]);
    EXPECT_EQ(good.anim.target()[Ch::Torso], junk.anim.target()[Ch::Torso]);
    for (const glm::vec3& v : bad.anim.cur().ch) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));
}

TEST(Clips, EveryClipChangesThePoseAndStaysFinite) {
    const char* names[] = {"shoot", "reload", "equip", "punch", "smash_raise", "smash_slam", "flinch", "land",
                           "land_hard", "skid", "dash", "launch_up", "brace", "jump", "cast", "burst",
                           "stumble", "kick", "throw", "volley", "header", "throw_hold"};
    for (const char* n : names) {
        Rig plain, clip;
        clip.anim.play(n, 0.6);
        float diff = 0;
        for (int i = 0; i < 36; ++i) {
            plain.step();
            clip.step();
            for (int c = 0; c < CH_COUNT; ++c) {
                const glm::vec3 d = clip.anim.target().ch[c] - plain.anim.target().ch[c];
                diff = std::max(diff, std::abs(d.x) + std::abs(d.y) + std::abs(d.z));
                ASSERT_TRUE(std::isfinite(d.x + d.y + d.z)) << n;
            }
        }
        EXPECT_GT(diff, 0.05f) << n;
        EXPECT_TRUE(clip.anim.clips().empty()) << n;
    }
}

TEST(Emotes, LoopsRepeatAndOnceEmotesHold) {
    struct Row {
        const char* id;
        double period;  // 0: plays once and then holds
        Ch ch;
    };
    const Row rows[] = {
        {"emote_wave", 2 * M_PI / 3, Ch::Head},      {"emote_dance", 2 * M_PI / 4, Ch::Hips},
        {"emote_flex", 2 * M_PI / 2.5, Ch::Torso},   {"emote_robot", 4.0 / 3.0, Ch::ShL},
        {"emote_kick", 2 * M_PI / 9, Ch::HipL},      {"emote_headbang", 2 * M_PI / 10, Ch::Head},
        {"emote_airplane", 2 * M_PI / 2.4, Ch::Torso}, {"emote_heart", 2 * M_PI / 2.5, Ch::Torso},
        {"emote_calm", 2 * M_PI / 3.2, Ch::ElL},     {"emote_sad", 2 * M_PI / 1.2, Ch::Head},
        {"emote_spin", 0, Ch::Hips},                 {"emote_flip", 0, Ch::Hips},
        {"emote_skyjump", 0, Ch::Hips},              {"emote_shrug", 0, Ch::ElL},
        {"emote_bow", 0, Ch::Torso},                 {"emote_kneeslide", 0, Ch::KnL},
        {"emote_salute", 0, Ch::ElR},
    };
    for (const Row& row : rows) {
        auto at = [&](double s) {
            Rig r;
            r.in.set_mode(row.id);
            r.in.mode_t = s;
            r.step();
            return r.anim.target()[row.ch];
        };
        if (row.period > 0) {
            const glm::vec3 a = at(0.37), b = at(0.37 + row.period), c = at(0.37 + 5 * row.period);
            EXPECT_NEAR(a.x + a.y + a.z, b.x + b.y + b.z, 1e-3) << row.id;
            EXPECT_NEAR(a.x + a.y + a.z, c.x + c.y + c.z, 2e-3) << row.id;
        } else {
            const glm::vec3 a = at(3.0), b = at(9.0);
            EXPECT_EQ(a, b) << row.id;
        }
    }
}

TEST(Emotes, OnceEmotesEndTurnedOrAtRest) {
    auto end_of = [](const char* id) {
        Rig r;
        r.in.set_mode(id);
        r.in.mode_t = 5.0;
        r.step();
        return r.anim.target();
    };
    EXPECT_NEAR(end_of("emote_spin")[Ch::Hips].y, 4 * M_PI, 1e-4);
    EXPECT_NEAR(end_of("emote_flip")[Ch::Hips].x, 2 * M_PI, 1e-4);
    EXPECT_NEAR(end_of("emote_skyjump")[Ch::Hips].y, M_PI, 1e-4);
    const Pose shrug = end_of("emote_shrug");
    for (const glm::vec3& v : shrug.ch) EXPECT_NEAR(std::abs(v.x) + std::abs(v.y) + std::abs(v.z), 0, 1e-6);
    EXPECT_NEAR(end_of("emote_bow")[Ch::ShR].z, 0.3f, 1e-6);
    EXPECT_NEAR(end_of("emote_bow")[Ch::ShR].x, 0.0f, 1e-6);
}

TEST(Emotes, SpinUnwindsTheWholeWayBack) {
    Rig r;
    r.in.set_mode("emote_spin");
    for (int i = 0; i < 180; ++i) {
        r.in.mode_t += DT;
        r.step();
    }
    EXPECT_GT(r.anim.cur()[Ch::Hips].y, 12.0f);
    r.in.set_mode("");
    r.step(240);
    EXPECT_NEAR(r.anim.cur()[Ch::Hips].y, 0.0f, 1e-3);
}

}  // namespace
}  // namespace zd::game
