// The main menu in real windows of three sizes: the screen scales with the window's height,
// so its panel covers the same share of the window at each size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_renderer.h"
#include "game/core/boot.h"
#include "game/core/game.h"
#include "game/ui/character_stage.h"
#include "game/ui/kit.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

struct Shot {
    Image image;
    ui::Rect play;  // the PLAY button in window pixels
    float scale = 0.0f;
};

Shot menu_at(int w, int h) {
    test::TempDir dir;
    ::setenv("ZD_SAVE", dir.file("save.json").c_str(), 1);
    Shot s;
    {
        App app(AppConfig{.width = w, .height = h});
        EXPECT_FALSE(app.headless()) << "needs a display";
        if (app.headless()) return s;
        Node* root = app.tree().root();
        const ProgramNodes program = install_program(root);  // its renderer draws the stage's character
        ui::Gui* gui = program.gui;
        auto* host = program.screens->add<ui::Control>();
        host->set_full_rect();
        Game::get().start(host);
        // Past the fade-in, and long enough for the still parts to be drawn from kept pictures.
        for (int i = 0; i < 30; ++i) app.iterate();
        bool done = false;
        app.request_screenshot(root, [&](const Image& img) {
            s.image = img;
            done = true;
        });
        for (int i = 0; i < 5 && !done; ++i) app.iterate();
        s.scale = gui->content_scale();
        if (ui::Button* play = ui::find_button_by_text(Game::get().current, "PLAY")) {
            const ui::Rect r = play->global_rect();
            s.play = {r.pos * s.scale, r.size * s.scale};
        }
    }
    ::unsetenv("ZD_SAVE");
    const char* tmp = std::getenv("ZD_TEST_TMP");
    const std::string out = std::string(tmp ? tmp : "/tmp") + "/menu";
    std::filesystem::create_directories(out);
    write_png(out + "/menu_" + std::to_string(w) + "x" + std::to_string(h) + ".png", s.image);
    return s;
}

TEST(MenuShots, TheMenuScalesWithTheWindow) {
    const Shot base = menu_at(1280, 720);
    ASSERT_FALSE(base.image.empty());
    ASSERT_GT(base.play.size.x, 0.0f);
    EXPECT_FLOAT_EQ(base.scale, 1.0f);
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1440}}) {
        const Shot s = menu_at(w, h);
        ASSERT_EQ(s.image.width, w);
        const float k = static_cast<float>(h) / 720.0f;
        EXPECT_FLOAT_EQ(s.scale, k);
        // The button sits and spans where the 720p one does, times the scale.
        EXPECT_NEAR(s.play.pos.x, base.play.pos.x * k, 2.0f) << w;
        EXPECT_NEAR(s.play.pos.y, base.play.pos.y * k, 2.0f) << w;
        EXPECT_NEAR(s.play.size.x, base.play.size.x * k, 2.0f) << w;
        EXPECT_NEAR(s.play.size.y, base.play.size.y * k, 2.0f) << w;
        // And it is drawn there: the accent fill near its top-left corner and below its text.
        for (const glm::vec2 at : {glm::vec2(10, 10) * k, glm::vec2(s.play.size.x * 0.5f, s.play.size.y - 8 * k)}) {
            const std::uint8_t* p = s.image.pixel(static_cast<int>(s.play.pos.x + at.x), static_cast<int>(s.play.pos.y + at.y));
            EXPECT_NEAR(p[0] / 255.0f, Kit::ACCENT.r, 0.06f) << w;
            EXPECT_NEAR(p[1] / 255.0f, Kit::ACCENT.g, 0.06f) << w;
            EXPECT_NEAR(p[2] / 255.0f, Kit::ACCENT.b, 0.06f) << w;
        }
    }
}

CharacterStage* stage_in(Node* n) {
    if (auto* s = dynamic_cast<CharacterStage*>(n)) return s;
    for (std::size_t i = 0; i < n->child_count(); ++i)
        if (CharacterStage* s = stage_in(n->child(i))) return s;
    return nullptr;
}

// The stage's picture is drawn on two frames (scene, then its finish) and held on the third.
TEST(MenuShots, TheStagePictureIsRedrawnTwoFramesInThree) {
    test::TempDir dir;
    ::setenv("ZD_SAVE", dir.file("save.json").c_str(), 1);
    {
        App app(AppConfig{.width = 1280, .height = 720});
        ASSERT_FALSE(app.headless()) << "needs a display";
        auto* host = install_program(app.tree().root()).screens->add<ui::Control>();
        host->set_full_rect();
        Game::get().start(host);
        for (int i = 0; i < 10; ++i) app.iterate();
        CharacterStage* stage = stage_in(Game::get().current);
        ASSERT_NE(stage, nullptr);
        const int before = stage->pictures_begun();
        EXPECT_GT(before, 0);
        const int cycles = 12;
        for (int i = 0; i < cycles * CharacterStage::PICTURE_CYCLE; ++i) app.iterate();
        EXPECT_EQ(stage->pictures_begun() - before, 2 * cycles);
    }
    ::unsetenv("ZD_SAVE");
}

}  // namespace
}  // namespace zd::game
