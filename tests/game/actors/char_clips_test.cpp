// Overlay clips (fades, restart, stop, records from outside) and the emote loops.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_rig.h"

namespace zd::game {
namespace {

using test::DT;
using Rig = test::AnimRig;

TEST(Clips, FadeWeights) {
    struct Row {
        double t, dur, want;
    };
    // The short clip fades by shares of its length: 0.075 is a quarter of 0.3 and 0.105 is 0.35 of
    // it. The same shares of 0.5 s would be 0.125 and 0.175, but there the fades are held to 0.08
    // and 0.14. A negative duration means endless and has no fade out, so the weight is still 1 at
    // 100 s.
    const Row rows[] = {
        {0.0, 0.3, 0.0},         {0.075, 0.3, 1.0},        {0.0375, 0.3, 0.5},  // 0.3 s: in over 0.075 s
        {0.3 - 0.105, 0.3, 1.0}, {0.3 - 0.0525, 0.3, 0.5},                      // out over the last 0.105 s
        {0.04, 0.5, 0.5},        {0.5 - 0.07, 0.5, 0.5},                        // >= 0.4 s: 0.08 in, 0.14 out
        {0.0125, -1.0, 0.5},     {100.0, -1.0, 1.0},                            // endless: 0.025 s in, no out
    };
    for (const Row& r : rows)
        EXPECT_NEAR(CharAnim::clip_weight(r.t, r.dur), r.want, 1e-4) << r.t << " " << r.dur;
}

TEST(Clips, RestartMovesLastAndStopFadesOut) {
    Rig r;
    r.anim.play("shoot", 0.3);
    r.anim.play("dash", 0.3);
    r.step(5);
    // Playing a name that is already running doesn't add a second entry: the clip goes back to t =
    // 0 and moves to the end of the list. The place matters because a later clip is applied over
    // the earlier ones.
    r.anim.play("shoot", 0.3);
    ASSERT_EQ(r.anim.clips().size(), 2u);
    EXPECT_EQ(r.anim.clips()[0].name, "dash");
    EXPECT_EQ(r.anim.clips()[1].name, "shoot");
    EXPECT_DOUBLE_EQ(r.anim.clips()[1].t, 0.0);

    // Stopping shortens the clip to end 0.15 s from now instead of removing it, which leaves time
    // to fade out. Here dash is at 0.083 s, so its end moves from 0.3 to 0.233. Ten more steps
    // bring it to 0.25, past the new end but short of the old one, so only the stop can have
    // removed it. A name that isn't running is ignored.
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
    // Ten seconds, far beyond any fade, show that a duration of -1 neither ends the clip nor
    // weakens it. Only stop gives it an end, and ten steps, 0.167 s, outlast the 0.15 s it leaves.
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
    // The mode alone would ease at 6. A clip with a rate of its own can lift that, here to 20, so
    // that its motion isn't smeared by a slow mode.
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
    // This is the remaining part of an ease-out curve that overshoots, with d as progress minus 1.
    // After one step progress is 0.037, d is -0.963 and lo is 0.835, so ShR.x must differ from the
    // plain rig by -0.918. With the usual fade in, the weight would be only about 0.21 at this
    // moment and the arms would start too high.
    const float d = static_cast<float>(DT / 0.45) - 1;
    const float lo = -d * d * (2.70158f * d + 1.70158f);
    EXPECT_NEAR(r.anim.target()[Ch::ShR].x - plain.anim.target()[Ch::ShR].x, -1.1f * lo, 1e-5);
    EXPECT_NEAR(r.anim.target()[Ch::ShL].x - plain.anim.target()[Ch::ShL].x, -0.8f * lo, 1e-5);
}

TEST(Clips, LaterSetOverridesEarlierChange) {
    Rig r;
    r.anim.play("throw_hold", 5.0);
    r.anim.play("header", 5.0);
    // Ten steps are 0.167 s, beyond the 0.08 s fade in. At a lower weight the header clip would
    // only mix with what throw_hold left in ShL, and the exact values below would not hold.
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
    // Negative durations mean endless, so a NaN or infinite one must not be taken for that: such a
    // clip could stay until someone stopped it. Both become 0.5 s, and 31 steps, 0.517 s, are just
    // enough to see them end.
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
    // A bare string in place of a record must act like no parameters at all. All three rigs have
    // to agree exactly, which also fixes the default of side at 1.
    junk.anim.play("flinch", 0.35, Record("side"));
    for (Rig* x : {&good, &bad, &junk}) x->step(3);
    EXPECT_EQ(good.anim.target()[Ch::Torso], bad.anim.target()[Ch::Torso]);
    EXPECT_EQ(good.anim.target()[Ch::Torso], junk.anim.target()[Ch::Torso]);
    for (const glm::vec3& v : bad.anim.cur().ch) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));
}

TEST(Clips, EveryClipChangesThePoseAndStaysFinite) {
    const char* names[] = {"shoot",  "reload", "equip",     "punch",     "smash_raise", "smash_slam",
                           "flinch", "land",   "land_hard", "skid",      "dash",        "launch_up",
                           "brace",  "jump",   "cast",      "burst",     "stumble",     "kick",
                           "throw",  "volley", "header",    "throw_hold"};
    for (const char* n : names) {
        Rig plain, clip;
        clip.anim.play(n, 0.6);
        float diff = 0;
        for (int i = 0; i < 36; ++i) {
            // Both rigs take the same number of steps, so idle sway cancels and the difference is
            // the clip's own. The largest difference over the whole run counts, since a clip may
            // pass through the plain pose at some moments. 36 steps are the full 0.6 s, after
            // which the list must be empty.
            plain.step();
            clip.step();
            for (int c = 0; c < CH_COUNT; ++c) {
                const glm::vec3 d = clip.anim.target().ch[c] - plain.anim.target().ch[c];
                diff = std::max(diff, std::abs(d.x) + std::abs(d.y) + std::abs(d.z));
                // This check can't be left to diff: std::max(diff, NaN) returns diff, so a NaN
                // would drop out of the maximum unseen.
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
        {"emote_wave", 2 * M_PI / 3, Ch::Head},
        {"emote_dance", 2 * M_PI / 4, Ch::Hips},
        {"emote_flex", 2 * M_PI / 2.5, Ch::Torso},
        {"emote_robot", 4.0 / 3.0, Ch::ShL},
        {"emote_kick", 2 * M_PI / 9, Ch::HipL},
        {"emote_headbang", 2 * M_PI / 10, Ch::Head},
        {"emote_airplane", 2 * M_PI / 2.4, Ch::Torso},
        {"emote_heart", 2 * M_PI / 2.5, Ch::Torso},
        {"emote_calm", 2 * M_PI / 3.2, Ch::ElL},
        {"emote_sad", 2 * M_PI / 1.2, Ch::Head},
        {"emote_spin", 0, Ch::Hips},
        {"emote_flip", 0, Ch::Hips},
        {"emote_skyjump", 0, Ch::Hips},
        {"emote_shrug", 0, Ch::ElL},
        {"emote_bow", 0, Ch::Torso},
        {"emote_kneeslide", 0, Ch::KnL},
        {"emote_salute", 0, Ch::ElR},
    };
    for (const Row& row : rows) {
        // Each sample uses a new rig and a single step, so the results differ only through mode_t
        // and not through an earlier pose or clock. For emote_wave the period is 2.094 s, and the
        // looping branch compares 0.37, 2.464 and 10.842 s.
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
            // Both times lie after the end of these emotes, and a held pose must be exactly equal,
            // not just close; any leftover sway driven by mode_t would show.
            const glm::vec3 a = at(3.0), b = at(9.0);
            EXPECT_EQ(a, b) << row.id;
        }
    }
}

TEST(Emotes, OnceEmotesEndTurnedOrAtRest) {
    // The lambda's deduced return type is a value, so the caller gets its own copy of the pose,
    // which stays valid after the local rig is gone.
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
    // The angle is eased as a plain number. Two full turns look like rest, but the value is still
    // 12.57 and has to run down to 0 through both turns. Four seconds at the idle rate of 16 leave
    // nothing measurable of it.
    r.step(240);
    EXPECT_NEAR(r.anim.cur()[Ch::Hips].y, 0.0f, 1e-3);
}

// Each clip at 40 per cent of a 1 s run, fully faded in: what it adds to the channel, or the
// value it sets there.
TEST(Clips, ValuesAtFortyPerCent) {
    struct Row {
        const char* name;
        Record params;
        Ch ch;
        bool adds;
        glm::vec3 want;
    };
    // The equip row follows the curve of the equip test above: at 0.4, d is -0.6 and the remainder
    // is -0.029, so -1.1 times that gives +0.03193. The arm has already passed its rest position,
    // hence the positive sign. Rows that set a channel state the final value, because the idle
    // pose no longer shows through at full weight.
    const Row rows[] = {
        {"shoot", {{"power", 1.5}}, Ch::ShR, true, {0.064800f, 0.000000f, 0.000000f}},
        {"equip", {}, Ch::ShR, true, {0.031930f, 0.000000f, 0.000000f}},
        {"punch", {{"power", 1.6}}, Ch::Torso, true, {-0.339592f, 0.365685f, 0.000000f}},
        {"punch", {{"left", true}}, Ch::Hips, true, {0.000000f, -0.062245f, 0.000000f}},
        {"punch", {{"left", true}}, Ch::ElL, false, {0.324650f, 0.000000f, 0.000000f}},
        {"smash_raise", {}, Ch::Head, true, {0.268800f, 0.000000f, 0.000000f}},
        {"smash_slam", {}, Ch::Pos, true, {0.000000f, -0.380000f, 0.000000f}},
        {"smash_slam", {}, Ch::ShL, false, {0.500000f, 0.000000f, -0.300000f}},
        {"flinch", {{"side", -1.0}}, Ch::Torso, true, {0.108000f, -0.090000f, -0.043200f}},
        {"land", {{"i", 1.0}}, Ch::KnL, true, {-1.236373f, 0.000000f, 0.000000f}},
        {"land_hard", {}, Ch::KnL, false, {-2.100000f, 0.000000f, 0.000000f}},
        {"skid", {{"i", 0.8}}, Ch::Hips, false, {0.360000f, 0.000000f, 0.000000f}},
        {"dash", {}, Ch::HipR, true, {-0.665740f, 0.000000f, 0.000000f}},
        {"launch_up", {}, Ch::Pos, false, {0.000000f, 0.100000f, 0.000000f}},
        {"brace", {{"yaw", 0.5}}, Ch::Torso, true, {-0.250000f, 0.500000f, 0.000000f}},
        {"jump", {}, Ch::Pos, true, {0.000000f, -0.012480f, 0.000000f}},
        {"cast", {{"open", 0.5}}, Ch::ShR, false, {1.521690f, 0.000000f, 0.523081f}},
        {"burst", {}, Ch::Hips, true, {0.070023f, 0.000000f, 0.000000f}},
        {"stumble", {}, Ch::Hips, true, {-0.475528f, 0.000000f, 0.146946f}},
        {"kick", {{"power", 2.0}}, Ch::HipR, true, {1.789630f, 0.000000f, 0.050000f}},
        {"throw", {{"power", 2.0}}, Ch::Torso, true, {-0.630000f, 0.000000f, 0.000000f}},
        {"throw", {}, Ch::ShL, false, {1.300000f, 0.000000f, -0.350000f}},
        {"volley", {{"side", -1.0}}, Ch::Hips, true, {-0.332870f, -0.250000f, -1.046162f}},
        {"header", {}, Ch::Head, true, {-0.140741f, 0.000000f, 0.000000f}},
        {"throw_hold", {}, Ch::Torso, true, {0.120000f, 0.000000f, 0.000000f}},
        {"reload", {}, Ch::Head, true, {-0.350000f, 0.000000f, 0.000000f}},
        {"reload", {{"style", "shell"}, {"loops", 2}}, Ch::ElL, false, {1.285317f, 0.000000f, 0.000000f}},
    };
    for (const Row& row : rows) {
        Rig plain, r;
        r.anim.play(row.name, 1.0, row.params);
        // 24 steps are 0.4 s of a 1 s clip, after the 0.08 s fade in and before the 0.14 s fade
        // out. The plain rig must take the same steps, or the subtraction would leave idle sway in
        // the added values.
        plain.step(24);
        r.step(24);
        const glm::vec3 got = row.adds ? r.tgt(row.ch) - plain.tgt(row.ch) : r.tgt(row.ch);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[a], row.want[a], 1e-4) << row.name << " " << a;
    }
}

// Each emote's pose half a second into the mode.
TEST(Emotes, PoseAtHalfASecond) {
    struct Row {
        const char* id;
        Ch ch;
        glm::vec3 want;
    };
    // For the looping emotes the values follow from the angular speeds in the periods above. In
    // emote_heart, 0.12 * sin(2.5 * 0.5) = 0.113878 on y and 0.05 times the same sine gives
    // 0.047449 on z; in emote_sad, 0.2 * sin(1.2 * 0.5) = 0.112928. Changing a tempo therefore
    // breaks a row here as well as its period.
    const Row rows[] = {
        {"emote_wave", Ch::ElR, {-0.086518f, 0.000000f, 0.000000f}},
        {"emote_dance", Ch::ShR, {2.092006f, 0.000000f, 0.700000f}},
        {"emote_flex", Ch::ElL, {2.339771f, 0.000000f, 0.000000f}},
        {"emote_spin", Ch::Hips, {0.000000f, 5.428748f, 0.000000f}},
        {"emote_robot", Ch::ShR, {1.570000f, 0.000000f, 0.100000f}},
        {"emote_flip", Ch::Pos, {0.000000f, 0.984808f, 0.000000f}},
        {"emote_shrug", Ch::ElR, {1.600000f, 0.000000f, 0.000000f}},
        {"emote_kick", Ch::KnR, {-1.368542f, 0.000000f, 0.000000f}},
        {"emote_salute", Ch::ShR, {2.300000f, 0.000000f, 0.500000f}},
        {"emote_headbang", Ch::ShR, {0.920538f, 0.000000f, 0.300000f}},
        {"emote_kneeslide", Ch::Head, {-0.462963f, 0.126221f, 0.000000f}},
        {"emote_skyjump", Ch::ShL, {0.599601f, 0.000000f, -0.400000f}},
        {"emote_airplane", Ch::KnL, {-0.684271f, 0.000000f, 0.000000f}},
        {"emote_heart", Ch::Torso, {0.000000f, 0.113878f, 0.047449f}},
        {"emote_calm", Ch::ElR, {0.899893f, 0.000000f, 0.000000f}},
        {"emote_bow", Ch::ShL, {-0.410156f, 0.000000f, -0.300000f}},
        {"emote_sad", Ch::Head, {0.450000f, 0.112928f, 0.000000f}},
    };
    for (const Row& row : rows) {
        Rig r;
        r.in.set_mode(row.id);
        r.in.mode_t = 0.5;
        r.step();
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(r.tgt(row.ch)[a], row.want[a], 1e-4) << row.id << " " << a;
    }
}

}  // namespace
}  // namespace zd::game
