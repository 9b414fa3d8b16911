// The results screen in a real window: after a result made by hand, and after a whole battle
// royale played headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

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
