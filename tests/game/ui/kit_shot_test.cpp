// A panel built from the kit, drawn in a real window: its colours must be the theme's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_renderer.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

// Bytes become the 0 to 1 range the theme colours use. The position is cut to whole pixels, and
// alpha is set to 1 because near() does not look at it.
Color pixel_at(const Image& img, glm::vec2 p) {
    const std::uint8_t* px = img.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
}

// The default tolerance of 0.05 is about 13 steps of 255 per channel, which leaves room for
// rounding and blending. Alpha is left out.
bool near(Color a, Color b, float tol = 0.05f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

TEST(KitShotTest, ThemedPanelButtonsAndToast) {
    AppConfig cfg;
    App app(cfg);
    ASSERT_FALSE(app.headless()) << "needs a display";
    Node* top = app.tree().root();
    auto* gui = top->add<ui::Gui>();
    top->add<ui::UiRenderer>();
    auto* screen = top->add<ui::CanvasLayer>(ui::layers::SCREENS)->add<ui::Control>();
    screen->set_full_rect();
    Kit::put(screen, Kit::backdrop());

    auto* panel = Kit::put(screen, Kit::panel());
    // The height of 0 leaves the panel to grow to its content, which is why the checks below start
    // from global_rect() and not from these numbers.
    panel->set_rect({80, 80}, {520, 0});
    auto* col = Kit::put(panel, Kit::vbox());
    Kit::put(col, Kit::label("SEASON PASS", 26, Kit::ACCENT));
    Kit::put(col, Kit::label("Tier 12 of 40  ◆ " + Kit::token_text(26000), 16, Kit::DIM));
    Kit::put(col, Kit::spacer());
    auto* row = Kit::put(col, Kit::hbox());
    auto* play = Kit::put(row, Kit::button("PLAY", nullptr));
    // The unfilled style: its background is expected to be PANEL_LIGHT below, not the accent
    // passed here.
    auto* shop = Kit::put(row, Kit::button("SHOP", nullptr, Kit::ACCENT2, false));
    auto* locked = Kit::put(row, Kit::button("LOCKED", nullptr));
    locked->disabled = true;
    // The three buttons share the width of the row, which gives each a broad area to sample.
    for (ui::Button* b : {play, shop, locked}) b->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    auto* good = Kit::put(col, Kit::button("Claim ✓", nullptr, Kit::GOOD));
    Kit::put(col, Kit::label("Quests refresh daily • 3 left", 15, Kit::TEXT, ui::HAlign::Center));
    auto* m = Kit::put(screen, Kit::margin(Kit::label("Margins of 16 on every side")));
    m->set_rect({700, 80}, {0, 0});

    Kit::toast(screen, "Purchased ✓", Kit::GOOD);
    // The tree runs a few frames before the focus is set, so the button has been through layout by
    // then.
    for (int i = 0; i < 3; ++i) app.iterate();
    gui->set_focus(good);
    // Let the toast fade in fully (0.15 s of real frames).
    const double until = app.tree().real_time() + 0.4;
    while (app.tree().real_time() < until) app.iterate();

    Image shot;
    bool done = false;
    // The picture arrives through the callback during a later frame, not from this call. Since the
    // callback writes to locals by reference, the frames that deliver it have to run before the
    // test returns.
    app.request_screenshot(top, [&](const Image& img) {
        shot = img;
        done = true;
    });
    // At most five frames are spent waiting. If no picture comes, shot stays empty and the next
    // line ends the test.
    for (int i = 0; i < 5 && !done; ++i) app.iterate();
    ASSERT_FALSE(shot.empty());
    // ZD_TEST_TMP chooses the folder for the picture; without it the file goes to test_tmp under
    // the working directory.
    const char* dir = std::getenv("ZD_TEST_TMP");
    std::filesystem::create_directories(dir ? dir : "test_tmp");
    ASSERT_TRUE(write_png(std::string(dir ? dir : "test_tmp") + "/kit_panel.png", shot));

    EXPECT_TRUE(near(pixel_at(shot, {5, 700}), Kit::BG));
    // Six pixels in is between the 1 px border and the content, which starts at the 12 px margin,
    // and 60 down is well below the rounded corner.
    EXPECT_TRUE(near(pixel_at(shot, panel->global_rect().pos + glm::vec2(6, 60)), Kit::PANEL));
    // At (8, 8) the point is inside the corner's 10 px curve but still short of the text's 10 px
    // margin, so it reads pure background.
    EXPECT_TRUE(near(pixel_at(shot, play->global_rect().pos + glm::vec2(8, 8)), Kit::ACCENT));
    EXPECT_TRUE(near(pixel_at(shot, shop->global_rect().pos + glm::vec2(8, 8)), Kit::PANEL_LIGHT));
    EXPECT_TRUE(near(pixel_at(shot, locked->global_rect().pos + glm::vec2(8, 8)), Color(0.2f, 0.22f, 0.3f)));
    EXPECT_TRUE(near(pixel_at(shot, good->global_rect().pos + glm::vec2(12, 12)), Kit::GOOD));
    // The focus frame: white at half strength over the button's edge.
    const Color edge = pixel_at(shot, good->global_rect().pos + glm::vec2(good->size().x * 0.5f, 0.5f));
    // GOOD sums to about 1.72 over its channels. Half white lifts that to (1.72 + 3) / 2, about
    // 2.36, so a margin of 0.2 tells a drawn frame from a missing one.
    EXPECT_GT(edge.r + edge.g + edge.b, Kit::GOOD.r + Kit::GOOD.g + Kit::GOOD.b + 0.2f);
    // The toast sits at the top centre, 30 px down.
    EXPECT_TRUE(near(pixel_at(shot, {640, 36}), Color(0.05f, 0.07f, 0.14f), 0.06f));
}

}  // namespace
}  // namespace zd::game
