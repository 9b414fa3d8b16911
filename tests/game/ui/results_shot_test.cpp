// The results screen in a real window, after a battle-royale match made by hand.
#include <gtest/gtest.h>

#include "game/core/game.h"
#include "screen_shot.h"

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

}  // namespace
}  // namespace zd::game::test
