// Every page of the main menu in real windows of 1280x720 and 1920x1080: each is drawn (the
// pictures land in ZD_TEST_TMP/menu_pages for a person to look at), and keyboard (Tab) and
// gamepad (directions) focus reach every control of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/render/image.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_renderer.h"
#include "game/core/boot.h"
#include "game/core/game.h"
#include "game/ui/main_menu.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

// A player some way into the season: level 5, tier 1 claimed.
constexpr const char* PROFILE = R"({"tokens": 12450, "progress": {"xp": 2200, "claimed_tiers": [1]},
  "stats": {"matches": 14, "wins": 2, "kills": 37, "best_place": 1}, "ranked": {"rp": 420}})";

// Without ZD_TEST_TMP the pictures go under /tmp. The folder is made on each call, which does no
// harm when it already exists, so write_png has a place to write.
std::string out_dir() {
    const char* tmp = std::getenv("ZD_TEST_TMP");
    const std::string out = std::string(tmp ? tmp : "/tmp") + "/menu_pages";
    std::filesystem::create_directories(out);
    return out;
}

// Runs the game in a window of one size on the profile above. Members die in reverse order, so
// app_ goes before dir_ and the save's folder outlasts the app that uses it.
class MenuPages {
public:
    MenuPages(int w, int h) : app_(AppConfig{.width = w, .height = h}), w_(w), h_(h) {
        // The unnamed stream closes at the end of this statement, so the profile is fully on disk
        // before the game starts below.
        std::ofstream(dir_.file("save.json")) << PROFILE;
        ::setenv("ZD_SAVE", dir_.file("save.json").c_str(), 1);
        // With no display the set-up ends here: gui_ stays null and no game is started, so a test
        // has to check ok() before it uses menu() or gui().
        if (app_.headless()) return;
        const ProgramNodes program = install_program(app_.tree().root());
        gui_ = program.gui;
        auto* host = program.screens->add<ui::Control>();
        host->set_full_rect();
        Game::get().start(host);
        frames(5);
    }
    // The variable belongs to the whole process; left set, it would point later tests at a save in
    // a deleted folder.
    ~MenuPages() { ::unsetenv("ZD_SAVE"); }

    bool ok() const { return !app_.headless(); }
    // Null when the current screen is something other than the main menu.
    MainMenu* menu() const { return dynamic_cast<MainMenu*>(Game::get().current); }
    ui::Gui* gui() const { return gui_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app_.iterate();
    }
    // The picture comes through a callback while frames run, so up to five are run to wait for it.
    // If none comes, the image is returned as it was made, and the caller's width check has to
    // notice.
    Image shot(const std::string& name) {
        Image out;
        bool done = false;
        app_.request_screenshot(app_.tree().root(), [&](const Image& img) {
            out = img;
            done = true;
        });
        for (int i = 0; i < 5 && !done; ++i) app_.iterate();
        write_png(out_dir() + "/" + name + "_" + std::to_string(w_) + "x" + std::to_string(h_) + ".png", out);
        return out;
    }

private:
    test::TempDir dir_;
    App app_;
    int w_, h_;
    ui::Gui* gui_ = nullptr;
};

std::string describe(const ui::Control* c) {
    if (const auto* b = dynamic_cast<const ui::Button*>(c)) return "button '" + b->text + "'";
    return "control " + c->name();
}

// ASSERT_FALSE leaves just this helper, so after an empty page the test still goes on to the next
// one.
void expect_focus_reaches_all(ui::Gui& gui, const std::string& page) {
    const std::vector<ui::Control*> scope = gui.focus_scope();
    ASSERT_FALSE(scope.empty()) << page;
    const std::set<ui::Control*> all(scope.begin(), scope.end());

    // Keyboard: Tab from the first control around the whole page.
    std::set<ui::Control*> tabbed;
    gui.set_focus(scope.front());
    // Two rounds' worth of steps is the limit, so a Tab order that circles among a few controls
    // still ends: 10 controls get at most 20 steps. The loop stops sooner once each has been seen.
    for (std::size_t i = 0; i < scope.size() * 2 && tabbed.size() < all.size(); ++i) {
        tabbed.insert(gui.focused());
        gui.focus_next();
    }
    for (ui::Control* c : scope) EXPECT_TRUE(tabbed.count(c)) << page << ": Tab never reaches " << describe(c);

    // Gamepad: the four directions from the first control, as far as they lead.
    std::set<ui::Control*> reached{scope.front()};
    std::vector<ui::Control*> todo{scope.front()};
    // A flood from the first control: insert().second is true just the first time a control is
    // met, so each is queued once and the walk ends even where directions lead in circles.
    while (!todo.empty()) {
        ui::Control* from = todo.back();
        todo.pop_back();
        for (ui::Dir d : {ui::Dir::Up, ui::Dir::Down, ui::Dir::Left, ui::Dir::Right})
            if (ui::Control* n = gui.neighbor(from, d); n && reached.insert(n).second) todo.push_back(n);
    }
    for (ui::Control* c : scope)
        EXPECT_TRUE(reached.count(c)) << page << ": the pad's directions never reach " << describe(c);
}

class MenuPagesTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MenuPagesTest, EveryPageIsDrawnAndFocusReachesEveryControl) {
    const auto [w, h] = GetParam();
    MenuPages m(w, h);
    ASSERT_TRUE(m.ok()) << "needs a display";
    ASSERT_NE(m.menu(), nullptr);
    for (const std::string_view page : MainMenu::PAGES) {
        m.menu()->show_page(std::string(page));
        m.frames(12);  // item portraits render one a frame
        const Image img = m.shot(std::string(page));
        ASSERT_EQ(img.width, w);
        EXPECT_EQ(m.menu()->page(), page);
        expect_focus_reaches_all(*m.gui(), std::string(page));
    }
    m.menu()->show_page("settings");
    m.frames(2);
    // Checked first because the next line presses the button through the returned pointer.
    ASSERT_TRUE(ui::find_button_by_text(m.menu(), "Reset all progress..."));
    ui::find_button_by_text(m.menu(), "Reset all progress...")->press();
    m.frames(4);
    m.shot("reset_dialog");
    // The dialog holds the focus: only its two buttons can be reached.
    const std::vector<ui::Control*> scope = m.gui()->focus_scope();
    ASSERT_EQ(scope.size(), 2u);
    expect_focus_reaches_all(*m.gui(), "reset dialog");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuPagesTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             // Gives names such as 1280x720; googletest takes letters, digits and
                             // underscores here, so a separator like a dash would not do.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace zd::game
