// Automation scripts (ZD_SCRIPT) and the screenshot run (ZD_SHOT) against the real services.
#include "game/core/automation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "game/core/boot.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

using ::testing::HasSubstr;

// Drives the game through environment variables, which belong to the whole process. Each test
// therefore points ZD_SAVE at its own folder before the services are installed, and TearDown
// clears all four variables so that no script or screenshot request reaches the next test.
class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("ZD_SAVE", dir.file("save.json").c_str(), 1); }
    void TearDown() override {
        for (const char* v : {"ZD_SAVE", "ZD_SCRIPT", "ZD_SHOT", "ZD_FRAMES"}) ::unsetenv(v);
    }

    // Starts the game with `source` as its script and steps until it quits (at most 300
    // frames); gives what it printed.
    std::string run_script(const std::string& source, const std::function<void()>& before_start = {}) {
        const std::string path = dir.file("case.lua");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game reads the script.
        std::ofstream(path) << source;
        ::setenv("ZD_SCRIPT", path.c_str(), 1);
        return run(before_start);
    }
    // Runs with whatever variables are set by now; the screenshot test calls it directly, without
    // a script.
    std::string run(const std::function<void()>& before_start = {}) {
        ::testing::internal::CaptureStdout();
        // The order matters: `before_start` edits the save, so the services must exist by then,
        // and the game must start only afterwards for the script to see those edits.
        install_services(tree.root());
        if (before_start) before_start();
        auto* host = tree.root()->add<ui::Control>();
        Game::get().start(host);
        // A script that never quits leaves the loop after 300 steps with `quit_requested()` still
        // false, which the wait tests rely on.
        for (int i = 0; i < 300 && !tree.quit_requested(); ++i) tree.step();
        return ::testing::internal::GetCapturedStdout();
    }

    // Declared before `tree`, so it is destroyed after it: the folder object outlasts the services
    // in the tree.
    test::TempDir dir;
    SceneTree tree;
};

// A status of 1 marks a call that must be refused. A valid `quit(1)` can't be listed here, because
// the test would expect the refusal message for it.
struct QuitCase {
    const char* call;
    int status;
};

class QuitTest : public AutomationTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, ExitStatusIsAWholeNumberFrom0To255) {
    const std::string out = run_script(std::string("function run()\n  ") + GetParam().call + "\nend\n");
    ASSERT_TRUE(tree.quit_requested()) << GetParam().call;
    EXPECT_EQ(tree.exit_status(), GetParam().status) << GetParam().call;
    const bool refused = GetParam().status == 1;
    // Checked both ways: a refused call must print the message, and an accepted one must not.
    EXPECT_EQ(out.find("the exit status must be a whole number from 0 to 255") != std::string::npos, refused)
        << GetParam().call << "\n" << out;
}

// The refused calls cover values out of range, a fraction, NaN (0/0) and wrong types. The string
// '7' is refused too, although Lua would convert it in arithmetic. Cases are named by index
// because test names can't hold the calls' punctuation.
INSTANTIATE_TEST_SUITE_P(Calls, QuitTest,
                         ::testing::Values(QuitCase{"quit()", 0}, QuitCase{"quit(0)", 0}, QuitCase{"quit(3)", 3},
                                           QuitCase{"quit(255)", 255}, QuitCase{"quit(256)", 1}, QuitCase{"quit(-1)", 1},
                                           QuitCase{"quit(1e300)", 1}, QuitCase{"quit(0/0)", 1}, QuitCase{"quit(2.5)", 1},
                                           QuitCase{"quit('abc')", 1}, QuitCase{"quit('7')", 1}, QuitCase{"quit({})", 1}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(AutomationTest, TheProfileAScriptSeesHoldsNoToken) {
    const std::string out = run_script(
        "function run()\n"
        "  local p = profile()\n"
        "  assert(p.account.username == 'kai', 'the rest of the account is there')\n"
        "  assert(p.account.token == nil, 'no token')\n"
        "  quit(0)\n"
        "end\n",
        [] {
            Save::get().data["account"]["username"] = "kai";
            Save::get().data["account"]["token"] = "s3cret-token";
        });
    // A failed `assert` in the script ends the run with status 1, so 0 means that each one passed.
    EXPECT_EQ(tree.exit_status(), 0) << out;
    // The token is withheld from the script's view only; the save itself must keep it.
    EXPECT_EQ(Save::get().data["account"]["token"], "s3cret-token") << "still signed in";
}

TEST_F(AutomationTest, DeepTablesAreRefusedWithAWarningAndTheScriptGoesOn) {
    // `nest(n)` wraps the number 1 in n tables. Twenty levels are under the limit of 32 and 5000
    // are far over it. A refused setting keeps its old value, 1.0 for "sens", and the script still
    // gets as far as saving and quitting.
    const std::string out = run_script(
        "local function nest(n) local t = 1 for i = 1, n do t = {t} end return t end\n"
        "function run()\n"
        "  set_setting('fov', nest(20))\n"
        "  assert(type(profile().settings.fov) == 'table', 'twenty levels are taken')\n"
        "  set_setting('sens', nest(5000))\n"
        "  assert(profile().settings.sens == 1.0, 'too deep: refused')\n"
        "  go_to('menu', nest(5000), true)\n"
        "  assert(save_game(), 'written')\n"
        "  quit(0)\n"
        "end\n");
    EXPECT_EQ(tree.exit_status(), 0) << out;
    EXPECT_THAT(out, HasSubstr("refused a table nested deeper than 32 levels"));
}

TEST_F(AutomationTest, AProfileNestedFiftyDeepReachesTheScript) {
    // The limit of 32 levels applies to tables coming from a script. A profile going the other way
    // may be deeper, as these 50 levels show.
    const std::string out = run_script(
        "function run()\n"
        "  local t, n = profile().deep, 0\n"
        "  while type(t) == 'table' do n = n + 1; t = t[1] end\n"
        "  assert(n == 50 and t == 'bottom', 'depth ' .. n)\n"
        "  quit(0)\n"
        "end\n",
        [] {
            Record deep = "bottom";
            // Each turn wraps the value in a one-element array, so the script's count of `t[1]`
            // steps must come to 50.
            for (int i = 0; i < 50; ++i) deep = Record::array({deep});
            Save::get().data["deep"] = deep;
        });
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_EQ(tree.exit_status(), 0) << out;
}

struct FailingCase {
    const char* body;
    const char* says;
};

class FailingScriptTest : public AutomationTest, public ::testing::WithParamInterface<FailingCase> {};

// The status alone would not tell one failure from another, so the output must also name the
// cause.
TEST_P(FailingScriptTest, EndsTheRunWithStatus1AndSaysWhy) {
    const std::string out = run_script(std::string("function run()\n  ") + GetParam().body + "\nend\n");
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_EQ(tree.exit_status(), 1);
    EXPECT_THAT(out, HasSubstr("failed"));
    EXPECT_THAT(out, HasSubstr(GetParam().says));
}

// The first case asks for 1 GiB at once and the second grows a table bit by bit, so both ways of
// reaching the memory cap are covered. The messages differ for the rest: `os` exists without
// `exit`, while `io` and `require` are missing altogether.
INSTANTIATE_TEST_SUITE_P(Scripts, FailingScriptTest,
                         ::testing::Values(FailingCase{"local s = string.rep('x', 1 << 30)", "used more than 64 MB of memory"},
                                           FailingCase{"local t = {} for i = 1, 1e9 do t[i] = i end", "used more than 64 MB of memory"},
                                           FailingCase{"os.exit(0)", "field 'exit'"},
                                           FailingCase{"io.popen('ls')", "global 'io'"},
                                           FailingCase{"require('x')", "global 'require'"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct WaitCase {
    const char* call;
    bool ends;  // the script reaches its quit within the test's 300 frames
};

class WaitTest : public AutomationTest, public ::testing::WithParamInterface<WaitCase> {};

// A huge wait holds (it never wraps around to no wait); one that is no number takes the default.
TEST_P(WaitTest, HugeAmountsHoldAndAmountsThatAreNoNumberTakeTheDefault) {
    // The quit comes after the wait, so a requested quit proves that the wait ended.
    const std::string out = run_script(std::string("function run()\n  ") + GetParam().call + "\n  quit(0)\nend\n");
    EXPECT_EQ(tree.quit_requested(), GetParam().ends) << GetParam().call << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(Calls, WaitTest,
                         ::testing::Values(WaitCase{"wait_frames(0/0)", true}, WaitCase{"wait_frames(-1e300)", true},
                                           WaitCase{"wait_frames(1e300)", false}, WaitCase{"wait_seconds(0/0)", true},
                                           WaitCase{"wait_seconds(1e300)", false}, WaitCase{"snap('x.png', 0/0)", true},
                                           WaitCase{"snap('x.png', 1e300)", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

class ScreenshotFramesTest : public AutomationTest, public ::testing::WithParamInterface<const char*> {};

// The screenshot goes to a folder that doesn't exist. The run must still warn about the frame
// number, try the shot on frame 1 and then quit.
TEST_P(ScreenshotFramesTest, FramesBelowOneAreTakenAsOne) {
    ::setenv("ZD_SHOT", dir.file("no/such/folder/shot.png").c_str(), 1);
    ::setenv("ZD_FRAMES", GetParam(), 1);
    const std::string out = run();
    EXPECT_THAT(out, HasSubstr(std::string("ZD_FRAMES is ") + GetParam() + "; the screenshot is taken on frame 1."));
    EXPECT_TRUE(tree.quit_requested()) << "the run ends after its screenshot";
    EXPECT_THAT(out, HasSubstr("SHOT failed")) << "no display here, so the shot itself fails";
}

// "-5" is no valid test name, so names are chosen by index. A third value would be named "minus5"
// again and clash, so extend this function along with the list.
INSTANTIATE_TEST_SUITE_P(Frames, ScreenshotFramesTest, ::testing::Values("0", "-5"),
                         [](const auto& info) { return info.index ? std::string("minus5") : std::string("zero"); });

}  // namespace
}  // namespace zd::game
