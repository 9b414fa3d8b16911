/*
 * Checks how a quality preset is picked from the ZD_QUALITY variable, the quality setting and the
 * kind of device, and how its scale reaches the renderer. The first tests call choose_quality,
 * render_scale_of and DynamicResolution on their own. The later ones go through a booted game,
 * where apply_quality picks the preset and puts dyn_scale back to 1.0, and a match at a low frame
 * rate lowers it again.
 */
#include "game/core/display_quality.h"

#include <gtest/gtest.h>

#include "game/core/save.h"
#include "services_fixture.h"

namespace zd::game {
namespace {

using QualityTest = test::ServicesTest;

TEST(QualityChoiceTest, SettingEnvironmentAndDevice) {
    struct Case {
        const char* setting;
        std::optional<std::string> env;
        bool mobile;
        const char* chosen;
    };
    // The environment value wins even when it names no preset: "high" with "ultra" gives the
    // automatic choice, low on a mobile and medium elsewhere.
    const Case cases[] = {
        {"high", std::nullopt, false, "high"}, {"high", "low", false, "low"},
        {"low", "high", true, "high"},         {"auto", std::nullopt, false, "medium"},
        {"auto", std::nullopt, true, "low"},   {"high", "ultra", false, "medium"},
        {"high", "ultra", true, "low"},        {"bogus", std::nullopt, false, "medium"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_quality(c.setting, c.env, c.mobile), c.chosen)
            << c.setting << " " << c.env.value_or("-");
}

TEST(QualityChoiceTest, RenderScaleIsClamped) {
    // 0.6 x 0.55 is 0.33, which is raised to the floor of 0.4; 0.8 x 0.9 = 0.72 passes unchanged.
    EXPECT_FLOAT_EQ(render_scale_of(0.6f, 0.55), 0.4f);
    EXPECT_FLOAT_EQ(render_scale_of(0.8f, 0.9), 0.72f);
    EXPECT_FLOAT_EQ(render_scale_of(1.0f, 1.0), 1.0f);
    EXPECT_FLOAT_EQ(quality_preset("low")->shadow_dist, 60.0f);
    EXPECT_FALSE(quality_preset("low")->glow);
    EXPECT_EQ(quality_preset("high")->msaa, 2);
    EXPECT_FLOAT_EQ(quality_preset("medium")->tree_range, 380.0f);
    EXPECT_EQ(quality_preset("auto"), nullptr);
}

TEST(DynamicResolutionTest, Thresholds) {
    struct Case {
        int fps;
        double seconds;
        double expected;
    };
    // Below 42 fps the scale drops by 0.1 about every 1.5 s, so 3.1 s at 41 fps gives two drops,
    // and it stops at 0.55. A rate of 0 changes nothing, and a high rate cannot lift the scale
    // above 1.0.
    const Case cases[] = {
        {30, 1.4, 1.0},  {30, 1.6, 0.9}, {41, 3.1, 0.8},   {42, 10.0, 1.0},
        {58, 10.0, 1.0}, {0, 10.0, 1.0}, {30, 30.0, 0.55}, {59, 7.0, 1.0},
    };
    for (const Case& c : cases) {
        DynamicResolution dyn;
        double scale = 1.0;
        const int frames = static_cast<int>(c.seconds * 10.0 + 0.5);
        for (int i = 0; i < frames; ++i) dyn.step(c.fps, 0.1, scale);
        EXPECT_NEAR(scale, c.expected, 1e-9) << c.fps << " fps for " << c.seconds << " s";
    }
}

TEST(DynamicResolutionTest, StepsUpSlowlyAndAMiddleFrameResetsTheTimers) {
    DynamicResolution dyn;
    double scale = 0.7;
    for (int i = 0; i < 61; ++i) dyn.step(60, 0.1, scale);
    EXPECT_NEAR(scale, 0.75, 1e-9);
    // Each run of slow frames lasts 1.4 s, just short of a drop. Together they make 2.8 s, so the
    // scale would fall if the 50 fps frame did not reset the timer.
    for (int i = 0; i < 14; ++i) dyn.step(30, 0.1, scale);
    dyn.step(50, 0.1, scale);
    for (int i = 0; i < 14; ++i) dyn.step(30, 0.1, scale);
    EXPECT_NEAR(scale, 0.75, 1e-9);
}

TEST_F(QualityTest, EnvironmentOverridesTheSetting) {
    ::setenv("ZD_QUALITY", "low", 1);
    boot({{"quality", "high"}});
    EXPECT_EQ(game->quality_name, "low");
    EXPECT_FLOAT_EQ(game->quality.scale, 0.6f);
    EXPECT_FLOAT_EQ(renderer->settings.scale, 0.6f);
    EXPECT_EQ(renderer->settings.msaa, 0);
    EXPECT_FALSE(renderer->settings.shadows);
    EXPECT_FLOAT_EQ(renderer->settings.shadow_distance, 60.0f);

    ::setenv("ZD_QUALITY", "nonsense", 1);
    game->apply_quality();
    EXPECT_EQ(game->quality_name, "medium");
    ::unsetenv("ZD_QUALITY");
    game->apply_quality();
    EXPECT_EQ(game->quality_name, "high");
    EXPECT_EQ(renderer->settings.msaa, 2);
    EXPECT_FLOAT_EQ(renderer->settings.scale, 1.0f);
    EXPECT_TRUE(renderer->settings.shadows);
}

TEST_F(QualityTest, AutoIsLowOnMobileBrowsersAndInTouchMode) {
    struct Case {
        os::PlatformInfo platform;
        bool touch;
        const char* chosen;
    };
    // A browser or touch mode is enough for "low", even when the platform is not marked as a
    // mobile one.
    const Case cases[] = {
        {{}, false, "medium"},
        {{.android = true}, false, "low"},
        {{.browser = true}, false, "low"},
        {{}, true, "low"},
    };
    boot({{"quality", "auto"}});
    for (const Case& c : cases) {
        os::fake_platform(c.platform);
        game->use_touch = c.touch;
        game->apply_quality();
        EXPECT_EQ(game->quality_name, c.chosen);
    }
}

TEST_F(QualityTest, DynamicResolutionRunsOnlyInAMatchWithAutomaticQuality) {
    ::setenv("ZD_QUALITY", "low", 1);
    boot({{"quality", "auto"}});
    int fps = 30;
    game->fps_source = [&fps] { return fps; };
    tree.advance(1.6);
    EXPECT_DOUBLE_EQ(game->dyn_scale, 1.0) << "not in a match";

    game->go_to("match", Record::object(), true);
    tree.advance(1.6);
    EXPECT_NEAR(game->dyn_scale, 0.9, 1e-9);
    // The renderer gets the preset's scale times dyn_scale: 0.6 x 0.9 = 0.54. At 0.55 the product
    // is 0.33 and the floor of 0.4 applies.
    EXPECT_NEAR(renderer->settings.scale, 0.54f, 1e-6);
    tree.advance(10.0);
    EXPECT_NEAR(game->dyn_scale, 0.55, 1e-9);
    EXPECT_FLOAT_EQ(renderer->settings.scale, 0.4f);

    game->go_to("menu", Record::object(), true);
    EXPECT_NEAR(game->dyn_scale, 0.55, 1e-9) << "kept after the match";
    game->apply_quality();
    EXPECT_DOUBLE_EQ(game->dyn_scale, 1.0);
    EXPECT_FLOAT_EQ(renderer->settings.scale, 0.6f);

    // Dynamic scaling depends on the saved setting, not on the variable: it ran above with
    // ZD_QUALITY at "low" because the setting was "auto".
    Save::get().set_setting("quality", "low");
    game->go_to("match", Record::object(), true);
    tree.advance(2.0);
    EXPECT_DOUBLE_EQ(game->dyn_scale, 1.0) << "a fixed preset";
}

}  // namespace
}  // namespace zd::game
