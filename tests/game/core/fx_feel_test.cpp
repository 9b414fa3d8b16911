/*
 * Checks the parts of Fx that change how play feels: shake, field-of-view kick, hit-stop, rumble,
 * notices and suppression. Requests set values inside Fx, or the tree's time scale for a hit-stop,
 * and stepping the tree brings them back to rest. Most expected values are therefore worked out
 * from elapsed time. The time scale belongs to the tree and has other writers, so several tests
 * deal with who may restore it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_tree.h"
#include "game/core/fx.h"
#include "game/core/save.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

class FxFeelTest : public ::testing::Test {
protected:
    void SetUp() override { fx = tree.root()->add<Fx>(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step();
    }

    SceneTree tree;
    Fx* fx = nullptr;
};

TEST_F(FxFeelTest, TraumaAddsUpToOneAndDecaysLinearly) {
    fx->shake(0.5);
    fx->shake(0.5);
    EXPECT_DOUBLE_EQ(fx->trauma(), 1.0);
    fx->shake(0.5);
    EXPECT_DOUBLE_EQ(fx->trauma(), 1.0);
    steps(36);  // 0.6 s
    // Trauma falls by 1.6 a second: 1 - 0.96 = 0.04 is left at 0.6 s. It would cross zero at 1 /
    // 1.6 = 0.625 s, and two more steps (0.633 s) must give exactly 0, not a negative value.
    EXPECT_NEAR(fx->trauma(), 1.0 - 1.6 * 0.6, 1e-9);
    steps(2);  // past 0.625 s
    EXPECT_DOUBLE_EQ(fx->trauma(), 0.0);
}

TEST_F(FxFeelTest, ShakeIsZeroAtRestAndBoundedByTraumaSquared) {
    EXPECT_EQ(fx->shake_offset(), glm::vec3(0.0f));
    EXPECT_EQ(fx->shake_roll(), 0.0);
    fx->shake(0.8);
    double max_x = 0.0, max_roll = 0.0;
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        tree.step();
        // The limit uses trauma as it stands after the step. After the first one it is 0.8 -
        // 0.0267 = 0.773, so k is 0.598 and x and y stay within 0.299.
        const double k = fx->trauma() * fx->trauma();
        const glm::vec3 o = fx->shake_offset();
        EXPECT_LE(std::abs(o.x), k * 0.5 + 1e-6);
        EXPECT_LE(std::abs(o.y), k * 0.5 + 1e-6);
        EXPECT_EQ(o.z, 0.0f);
        EXPECT_LE(std::abs(fx->shake_roll()), k * 0.05 + 1e-9);
        max_x = std::max(max_x, double(std::abs(o.x)));
        max_roll = std::max(max_roll, std::abs(fx->shake_roll()));
        moved = moved || o.x != o.y;
    }
    // The lower bounds keep the test from passing on a shake that stays at zero.
    EXPECT_GT(max_x, 0.01);
    EXPECT_GT(max_roll, 0.001);
    EXPECT_TRUE(moved) << "the two axes sample different rows of the noise";
}

TEST_F(FxFeelTest, FovKickClampsAndEasesBackExponentially) {
    struct Case {
        double kick1, kick2, clamped;
    };
    // Kicks add up and are then clamped, with different limits each way: 25 + 25 stops at 30, -15
    // - 15 at -20, and 10 - 4 = 6 is untouched.
    for (const Case c : {Case{25, 25, 30}, Case{-15, -15, -20}, Case{10, -4, 6}}) {
        SceneTree t;
        Fx* f = t.root()->add<Fx>();
        f->kick_fov(c.kick1);
        f->kick_fov(c.kick2);
        EXPECT_DOUBLE_EQ(f->fov_kick(), c.clamped);
        for (int i = 0; i < 60; ++i) t.step();
        // The tight tolerance requires a true exponential: 60 steps leave exp(-6) = 0.00248 of the
        // kick, while multiplying by 0.9 in each step would leave 0.0018.
        EXPECT_NEAR(f->fov_kick(), c.clamped * std::exp(-6.0), 1e-9);
    }
}

TEST_F(FxFeelTest, FeelKeepsDecayingWhilePaused) {
    fx->shake(1.0);
    fx->kick_fov(20);
    tree.set_paused(true);
    steps(30);
    // 30 steps are 0.5 s, so trauma is 0.2 although the tree is paused. The kick would be 20 *
    // exp(-3), just under the bound.
    EXPECT_NEAR(fx->trauma(), 1.0 - 1.6 * 0.5, 1e-9);
    EXPECT_LT(fx->fov_kick(), 20.0 * std::exp(-2.9));
}

TEST_F(FxFeelTest, HitStopFollowsRealTimeAndRestoresFullSpeed) {
    // The real length is the first argument times the scale: 1.0 * 0.5 = 0.5 s. The checks at 0.45
    // s and 0.55 s sit on either side of it.
    fx->hitstop(1.0, 0.5);  // 0.5 s of real time, whatever the scale does to game time
    EXPECT_DOUBLE_EQ(tree.time_scale(), 0.5);
    tree.advance(0.45);
    EXPECT_DOUBLE_EQ(tree.time_scale(), 0.5);
    tree.advance(0.1);
    EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0);
}

TEST_F(FxFeelTest, AShortHitStopEndsInTheNextFrameEvenWhenPaused) {
    tree.set_paused(true);
    fx->hitstop(0.08, 0.1);  // 8 ms
    EXPECT_DOUBLE_EQ(tree.time_scale(), 0.1);
    // One step of 16.7 ms is longer than the 8 ms, so full speed returns at once.
    tree.step();
    EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0);
}

TEST_F(FxFeelTest, OnlyTheNewestHitStopRestores) {
    fx->hitstop(1.0, 0.5);  // would end at 0.5 s
    tree.advance(0.1);
    fx->hitstop(1.0, 0.8);  // ends at 0.9 s
    // This is 0.6 s from the start, past the end of the first hit-stop. Its restore must not cut
    // the second one short.
    tree.advance(0.5);
    EXPECT_DOUBLE_EQ(tree.time_scale(), 0.8);
    tree.advance(0.35);
    EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0);
}

TEST_F(FxFeelTest, ResetTimeCancelsAHitStop) {
    fx->hitstop(1.0, 0.5);
    tree.advance(0.1);
    fx->reset_time();
    EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0);
    // A value other than 1.0 is needed here: a restore left over from the hit-stop would overwrite
    // it and be seen.
    tree.set_time_scale(0.3);  // another writer, such as a tech rule
    tree.advance(1.0);
    EXPECT_DOUBLE_EQ(tree.time_scale(), 0.3) << "the cancelled hit-stop restores nothing";
}

// A NaN that got into trauma or the kick would stay there, as each later sum with it is NaN too,
// so such requests must leave the state as it was.
TEST_F(FxFeelTest, BadFeelValuesAreIgnored) {
    const double nan = std::nan("");
    fx->shake(nan);
    fx->kick_fov(nan);
    fx->hitstop(nan, 0.1);
    fx->rumble(nan, 1, 1);
    EXPECT_EQ(fx->trauma(), 0.0);
    EXPECT_EQ(fx->fov_kick(), 0.0);
    EXPECT_EQ(tree.time_scale(), 1.0);
    EXPECT_EQ(fx->last_rumble().duration, 0.0);
}

TEST_F(FxFeelTest, RumbleKeepsTheClampedRequest) {
    fx->rumble(0.3, 2.0, 0.2);
    EXPECT_DOUBLE_EQ(fx->last_rumble().weak, 0.3);
    EXPECT_DOUBLE_EQ(fx->last_rumble().strong, 1.0);
    EXPECT_DOUBLE_EQ(fx->last_rumble().duration, 0.2);
}

// This test builds its own tree because it needs a Save next to Fx, which the fixture doesn't add.
TEST(FxRumble, TheVibrationSettingTurnsItOff) {
    test::TempDir dir;
    SceneTree tree;
    auto* save = tree.root()->add<Save>(dir.file("save.json"));
    save->load_game();
    auto* fx = tree.root()->add<Fx>();
    fx->rumble(0.5, 0.5, 0.1);
    EXPECT_DOUBLE_EQ(fx->last_rumble().weak, 0.5);
    save->set_setting("vibration", false);
    fx->rumble(0.9, 0.9, 0.3);
    // The second request asked for 0.9, so a weak value still at 0.5 shows that it was dropped
    // before being stored.
    EXPECT_DOUBLE_EQ(fx->last_rumble().weak, 0.5);
}

TEST_F(FxFeelTest, NoticesAreRaisedAsSignals) {
    std::vector<std::string> seen;
    fx->banner.connect(fx, [&](const std::string& t, const std::string& s, const Color& c) {
        seen.push_back("banner " + t + "|" + s + "|" + c.to_hex());
    });
    fx->screen_flash.connect(fx, [&](const Color& c, double a, double d) {
        seen.push_back("flash " + c.to_hex() + " " + std::to_string(a) + " " + std::to_string(d));
    });
    fx->show_banner("VICTORY");
    fx->show_banner("STORM", "closing", Color(1, 0, 0));
    fx->flash(Color(1, 0, 0));
    fx->flash(Color(0, 0, 1), 0.5, 1.0);
    // Also fixes the defaults: an empty second text and white for a banner, 0.35 and 0.25 for a
    // flash. std::to_string prints six decimals.
    EXPECT_EQ(seen, (std::vector<std::string>{"banner VICTORY||#ffffff", "banner STORM|closing|#ff0000",
                                              "flash #ff0000 0.350000 0.250000",
                                              "flash #0000ff 0.500000 1.000000"}));
}

TEST_F(FxFeelTest, SuppressionNestsAndUnwinds) {
    EXPECT_EQ(fx->muted(), 0);
    {
        // Suppression is a count and not a flag, so the end of an inner scope can't switch
        // forwarding back on while an outer one is open.
        Fx::Suppress a(*fx);
        Fx::Suppress b(*fx);
        EXPECT_EQ(fx->muted(), 2);
    }
    EXPECT_EQ(fx->muted(), 0);
}

}  // namespace
}  // namespace zd::game
