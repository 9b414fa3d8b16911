/*
 * Drives the game's screen switching without a window, by stepping a bare scene tree and reading
 * back what the game did. The fixture installs the services, records each scene change and banner
 * as it is signalled, and gives the game a control to put its screens under. A test opens the menu
 * with start(), asks for a switch or emits a network signal, then advances game time to a chosen
 * point of the fade and checks the screen, the alpha and the recorded lists. Tests that never call
 * start() check the state before a screen exists.
 */
#include "game/core/game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "game/core/boot.h"
#include "game/core/fx.h"
#include "game/net/net.h"
#include "game/world/match.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

using ::testing::HasSubstr;

// The recorded lists keep order and duplicates, so a test can tell one switch from two to the same
// screen.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("ZD_SAVE", dir.file("save.json").c_str(), 1);
        // The save path is set before this call, so that services which look it up while being
        // installed find the temporary file.
        install_services(tree.root());
        game = &Game::get();
        game->scene_changed.connect(game, [this](const std::string& n) { changes.push_back(n); });
        Fx::get().banner.connect(game, [this](const std::string& t, const std::string& s, const Color&) {
            banners.push_back(t + "|" + s);
        });
        // The host is added but not used until start() hands it over, which leaves room for tests
        // of the time before that.
        host = tree.root()->add<ui::Control>();
    }
    void TearDown() override { ::unsetenv("ZD_SAVE"); }

    void start() {
        game->start(host);
        // One step lets work put off to the next frame happen before a test looks.
        tree.step();
    }
    // Steps until `seconds` of game time have passed.
    void run(double seconds) { tree.advance(seconds); }

    // The folder is declared before the tree and so destroyed after it, which keeps the save path
    // valid while the nodes go away.
    test::TempDir dir;
    SceneTree tree;
    Game* game = nullptr;
    ui::Control* host = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> banners;
};

TEST_F(ShellTest, StartOpensTheMenuInstantly) {
    start();
    EXPECT_EQ(game->current_name, "menu");
    EXPECT_EQ(changes, (std::vector<std::string>{"menu"}));
    EXPECT_FLOAT_EQ(game->fade_alpha(), 0.0f);
    EXPECT_EQ(game->current->parent(), host);
}

TEST_F(ShellTest, SwitchFadesOutSwapsThenFadesIn) {
    start();
    Node* menu = game->current;
    game->go_to("match", {{"mode", "practice"}});
    // The checks fit a fade-out of about 0.25 s and a fade-in of about 0.4 s: 0.2 / 0.25 gives 0.8
    // here, and 0.2 s after the swap the alpha is back at 0.5. Changing either duration means
    // moving these times.
    run(0.2);
    EXPECT_EQ(game->current, menu) << "the old screen stays during the fade-out";
    EXPECT_NEAR(game->fade_alpha(), 0.8f, 0.08f);
    run(0.1);
    EXPECT_EQ(game->current_name, "match");
    EXPECT_EQ(game->mode, "practice");
    // The match context is the screen itself, not a separate object.
    EXPECT_EQ(game->match_ctx, game->current);
    EXPECT_GT(game->fade_alpha(), 0.7f) << "fading back in";
    run(0.15);
    EXPECT_NEAR(game->fade_alpha(), 0.5f, 0.12f);
    run(0.2);
    EXPECT_FLOAT_EQ(game->fade_alpha(), 0.0f);
    EXPECT_EQ(changes, (std::vector<std::string>{"menu", "match"}));
}

TEST_F(ShellTest, ScriptSnapsWaitForTheFadeIn) {
    const std::string script = dir.file("snap.lua");
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("function run()\n  go_to('shop')\n  snap('shot.png')\n  quit(7)\nend\n", f);
    // Closing flushes the script to disk before start() makes the game read it.
    std::fclose(f);
    ::setenv("ZD_SCRIPT", script.c_str(), 1);
    start();
    ::unsetenv("ZD_SCRIPT");
    // The limit of 200 steps turns a script that never quits into a failed check instead of a
    // hang.
    for (int i = 0; i < 200 && !tree.quit_requested(); ++i) tree.step();
    ASSERT_TRUE(tree.quit_requested());
    // The odd status shows that the script ran through to its own quit, past the snap.
    EXPECT_EQ(tree.exit_status(), 7);
    EXPECT_FLOAT_EQ(game->fade_alpha(), 0.0f) << "snapped during the fade";
}

TEST_F(ShellTest, SecondSwitchInTheSameFrameIsDropped) {
    start();
    game->go_to("match");
    // This request is dropped, not queued: a full second later the menu has still not come back. A
    // match start from the network is treated otherwise, as tested further down.
    game->go_to("menu");
    run(1.0);
    EXPECT_EQ(changes, (std::vector<std::string>{"menu", "match"}));
}

TEST_F(ShellTest, UnknownOrUnavailableScreenOpensTheMenuWithAWarning) {
    start();
    for (const char* name : {"nowhere", "shop"}) {
        ::testing::internal::CaptureStdout();
        game->go_to(name, Record::object(), true);
        EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr(std::string("Scene not available yet: ") + name));
        EXPECT_EQ(game->current_name, "menu");
        // Half a second lets the fade finish, so the next name is not asked for during a switch.
        run(0.5);
    }
    // The fallback counts as a real switch: one entry from start() and one for each bad name.
    EXPECT_EQ(changes, (std::vector<std::string>{"menu", "menu", "menu"}));
}

TEST_F(ShellTest, InstantSwitchFadesInFromTheCurrentAlpha) {
    start();
    game->go_to("match", Record::object(), true);
    EXPECT_EQ(game->current_name, "match");
    // An instant switch does not jump to black first; the fade-in starts from the present alpha,
    // here already 0.
    EXPECT_FLOAT_EQ(game->fade_alpha(), 0.0f) << "nothing faded out";
}

TEST_F(ShellTest, SwitchResetsTimeScaleAndClearsMatch) {
    start();
    game->go_to("match", Record::object(), true);
    run(0.5);
    tree.set_time_scale(0.05);
    game->go_to("menu", Record::object(), true);
    EXPECT_EQ(game->match_ctx, nullptr);
    // Left at 0.05, the menu would run at a twentieth of its speed.
    EXPECT_DOUBLE_EQ(tree.time_scale(), 1.0);
}

// Every key and the names the table lacks: rules_test.cpp.
TEST_F(ShellTest, RulesAreNeutralFromStartUpAndAfterAReset) {
    // No screen was opened, so these are the values the game holds from its construction: 1 for a
    // factor, 0 for an amount that is added.
    EXPECT_DOUBLE_EQ(game->rule("fire_rate"), 1.0);
    EXPECT_DOUBLE_EQ(game->rule("loot_luck"), 0.0);
    EXPECT_FALSE(game->flag("no_build"));
    game->rules.set_flag(RuleKey::no_build, true);
    EXPECT_TRUE(game->flag("no_build"));
    game->reset_rules();
    EXPECT_FALSE(game->flag("no_build"));
}

TEST_F(ShellTest, DisconnectionOnlyLeavesMatchOrResults) {
    start();
    Net::get().disconnected.emit("The host closed the game");
    run(1.0);
    EXPECT_EQ(changes.size(), 1u) << "ignored on the menu";
    EXPECT_TRUE(banners.empty());

    game->go_to("match", Record::object(), true);
    run(0.5);
    Net::get().disconnected.emit("The host closed the game");
    run(0.5);
    EXPECT_TRUE(banners.empty()) << "the banner waits 0.6 s";
    // This makes 0.7 s since the signal, past the 0.6 s wait, while the check before it stood at
    // 0.5 s.
    run(0.2);
    EXPECT_EQ(game->current_name, "menu");
    EXPECT_EQ(banners, (std::vector<std::string>{"DISCONNECTED|The host closed the game"}));
}

TEST_F(ShellTest, NetworkMatchStartDuringASwitchIsCarriedOutAfterIt) {
    start();
    Net::get().role = "client";
    game->go_to("match", {{"mode", "practice"}});
    // The start signal must arrive inside the fade-out, before the practice match has opened.
    run(0.1);
    Net::get().match_start.emit({{"mode", "tech"}, {"seed", 77}, {"roster", Record::object()}});
    run(2.0);
    // The first match still opens and is then replaced by the one from the network, hence two
    // entries.
    EXPECT_EQ(changes, (std::vector<std::string>{"menu", "match", "match"}));
    auto* match = dynamic_cast<Match*>(game->current);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->args["net"], "client");
    // The emitted record is passed on whole under "cfg", beside the network role.
    EXPECT_EQ(match->args["cfg"]["seed"], 77);
    EXPECT_EQ(game->mode, "tech");
}

TEST_F(ShellTest, GamepadNoticesOnlyOnceAScreenIsOpen) {
    game->on_pad_connection(0, true, "Test Pad");
    EXPECT_TRUE(banners.empty());
    EXPECT_EQ(game->last_device, "kb");
    start();
    game->on_pad_connection(0, true, "Test Pad");
    game->on_pad_connection(0, false, "Test Pad");
    // The second notice has no pad name after the bar.
    EXPECT_EQ(banners, (std::vector<std::string>{"CONTROLLER CONNECTED|Test Pad", "CONTROLLER DISCONNECTED|"}));
    // Unplugging alone does not hand the device back to the keyboard.
    EXPECT_EQ(game->last_device, "pad");
}

TEST_F(ShellTest, GotoIdleFreesTheScreenWithoutSignal) {
    start();
    game->go_to("match", Record::object(), true);
    Weak<Node> match(game->current);
    game->goto_idle();
    tree.step();
    // The weak handle is checked after a step, since a screen may be freed at the end of a frame
    // rather than at once.
    EXPECT_FALSE(match);
    EXPECT_EQ(game->current_name, "");
    EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
}  // namespace zd::game
