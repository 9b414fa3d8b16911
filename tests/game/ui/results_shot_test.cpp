// The results screen in a real window: after a result made by hand, and after a whole battle
// royale played headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "game/core/boot.h"
#include "game/core/game.h"
#include "game/world/match.h"
#include "screen_shot.h"
#include "support/temp_dir.h"

namespace zd::game::test {
namespace {

TEST(ResultsShots, AfterAWin) {
    ScreenShot s(1920, 1080);
    ASSERT_TRUE(s.drawing()) << "needs a display";
    Game& game = Game::get();
    game.start(s.host);
    MatchResult r;
    r.mode = "tech";
    r.place = 1;
    r.kills = r.eliminations = 6;
    r.damage = 1184.4;
    r.time = 812;
    r.techs = 5;
    r.xp = 612;
    r.level_before = 4;
    r.level_after = 5;
    game.last_result = r;
    game.go_to("results", Record::object(), true);
    s.frames(3);
    const Image img = s.shot("results_tech_win");
    ASSERT_EQ(img.width, 1920);
    game.last_result.reset();
    game.go_to("results", Record::object(), true);
    s.frames(3);
    EXPECT_EQ(s.shot("results_none").width, 1920);
}

// The share of pixels whose colour differs by more than a faint shade between two pictures of
// one size.
double changed_share(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 1.0;
    long changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto *p = a.pixel(x, y), *q = b.pixel(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

// A shot asked for straight after a switch that fades shows the new screen once it has faded
// in, not the old screen going dark or the fade itself.
TEST(ResultsShots, AShotRightAfterAFadingSwitchShowsTheNewScreen) {
    ScreenShot s(1280, 720);
    ASSERT_TRUE(s.drawing()) << "needs a display";
    Game& game = Game::get();
    game.host = s.host;
    MatchResult r;
    r.mode = "br";
    r.place = 2;
    r.kills = r.eliminations = 4;
    r.time = 540;
    game.last_result = r;
    game.go_to("results", Record::object(), true);
    s.frames(3);
    const Image settled = s.shot("results_settled");

    game.last_result.reset();
    game.go_to("results", Record::object(), true);
    s.frames(3);
    const Image empty = s.shot("results_empty");
    ASSERT_GT(changed_share(empty, settled), 0.02) << "the two screens must tell apart";

    game.last_result = r;
    game.go_to("results");
    ASSERT_TRUE(game.switching());
    const Image faded_in = s.shot("results_after_the_fade");
    EXPECT_FALSE(game.switching());
    EXPECT_EQ(game.fade_alpha(), 0.0f);
    EXPECT_LT(changed_share(faded_in, settled), 0.002);
}

// One whole offline battle royale without a window (the player stands idle, the bots play) on
// a profile of its own; gives what the match left for the results screen.
std::optional<MatchResult> play_headless_match(std::uint64_t seed) {
    zd::test::TempDir dir;
    ::setenv("ZD_SAVE", dir.file("save.json").c_str(), 1);
    SceneTree tree;
    install_services(tree.root());
    Game& game = Game::get();
    game.host = tree.root()->add<ui::Control>();
    game.go_to("match", {{"mode", "br"}, {"cfg", {{"seed", seed}}}}, true);
    for (int i = 0; i < 120 * 60 * 60 && game.current_name != "results"; ++i) tree.step();
    std::optional<MatchResult> result = game.last_result;
    ::unsetenv("ZD_SAVE");
    return result;
}

TEST(ResultsShots, AfterAHeadlessMatch) {
    const std::optional<MatchResult> played = play_headless_match(7);
    ASSERT_TRUE(played) << "the match ended on the results screen";
    EXPECT_EQ(played->mode, "br");
    EXPECT_GE(played->place, 1);
    EXPECT_LE(played->place, 24);
    EXPECT_GT(played->time, 0.0);

    ScreenShot s(1920, 1080);
    ASSERT_TRUE(s.drawing()) << "needs a display";
    Game& game = Game::get();
    game.start(s.host);
    game.last_result = played;
    game.go_to("results", Record::object(), true);
    s.frames(3);
    EXPECT_EQ(s.shot("results_after_match").width, 1920);
}

}  // namespace
}  // namespace zd::game::test
