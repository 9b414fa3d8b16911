/*
 * Pins down the look and behaviour of the kit's widgets without a window or audio. The fixture
 * builds a small tree with a Gui and a full-size root control, and a hook catches the sounds the
 * widgets ask for as name and volume. Tests put widgets under that root, send pointer events
 * through the Gui and move time forward on the tree by hand. The formatting, colour and style
 * tests need none of this and run without the fixture.
 */
#include "game/ui/kit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"

namespace zd::game {
namespace {

// The order of setup matters to the tests: the viewport is sized before root fills it, so the
// toast test can expect its centre at x 640.
class KitTest : public ::testing::Test {
protected:
    KitTest() {
        gui = tree.root()->add<ui::Gui>();
        gui->set_viewport_size({1280, 720});
        root = tree.root()->add<ui::CanvasLayer>(0)->add<ui::Control>();
        root->set_full_rect();
        // The root covers the whole screen, so it must let the pointer through and not count as
        // something hovered.
        root->set_mouse_filter(ui::MouseFilter::Ignore);
        // The name is copied into a string, since a string_view does not keep its text alive.
        Kit::set_sound_hook([this](std::string_view name, float db) {
            sounds.push_back({std::string(name), db});
        });
    }
    // The hook captures this fixture and is not tied to its lifetime, so it has to be taken out
    // before the fixture's members are destroyed.
    ~KitTest() override { Kit::set_sound_hook(nullptr); }
    // The centre comes from the laid-out rect, so update_layout() or a frame has to come before
    // the first hover.
    void hover(const ui::Control* c) { gui->dispatch(ui::InputEvent::move(c->global_rect().center())); }
    // Counts the direct children of root that are panels; each cast adds 1 or 0. Toasts are placed
    // directly under their host, so this is the number of toasts.
    int panels() const {
        int n = 0;
        for (std::size_t i = 0; i < root->child_count(); ++i)
            n += dynamic_cast<ui::PanelContainer*>(root->child(i)) != nullptr;
        return n;
    }
    // The last pixel of the viewport is clear of the test's button, so moving there ends the hover
    // and lets the next one count as new.
    void away() { gui->dispatch(ui::InputEvent::move({1279, 719})); }

    struct Sound {
        std::string name;
        float db;
    };
    SceneTree tree;
    ui::Gui* gui = nullptr;
    ui::Control* root = nullptr;
    std::vector<Sound> sounds;
};

TEST(KitFormatTest, CommasAndTokens) {
    // The cases sit around the places where a comma appears or must not: 999 and 1000, or -12,
    // which must not become "-,12". The last is the smallest long long, whose positive counterpart
    // does not fit the type. It is written as a subtraction because its digits alone would not fit
    // either.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},          {999, "999"},        {1000, "1,000"},
        {26000, "26,000"}, {-1000, "-1,000"},   {1234567, "1,234,567"},
        {-12, "-12"},      {100000, "100,000"}, {-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [n, want] : cases) EXPECT_EQ(Kit::_commas(n), want) << n;
    EXPECT_EQ(Kit::token_text(12000), "12,000 BT");
}

TEST(KitFormatTest, ThemeColours) {
    const std::pair<Color, const char*> cases[] = {
        {Kit::BG, "#0b1020"},     {Kit::PANEL, "#151c33"},   {Kit::PANEL_LIGHT, "#1e2747"},
        {Kit::ACCENT, "#ffb02e"}, {Kit::ACCENT2, "#4aa8ff"}, {Kit::GOOD, "#6ddc6d"},
        {Kit::BAD, "#ff5d5d"},    {Kit::TEXT, "#e8ecf6"},    {Kit::DIM, "#8b96b3"},
    };
    for (const auto& [c, hex] : cases) {
        EXPECT_EQ(c.to_hex(), hex);
        // The hex text has six digits and says nothing about alpha, so opacity is checked by
        // itself.
        EXPECT_EQ(c.a, 1.0f) << hex;
    }
}

TEST(KitFormatTest, BoxAndPanelStyles) {
    const ui::StyleBox b = Kit::box(Kit::PANEL);
    EXPECT_EQ(b.radius[ui::CORNER_BOTTOM_LEFT], 10.0f);
    EXPECT_EQ(b.border_width[ui::SIDE_TOP], 0.0f);
    EXPECT_EQ(b.margin(ui::SIDE_LEFT), 0.0f);  // the toolkit's default: the border's width
    // Here a margin is given, and 12 must win over the border's width of 2.
    const ui::StyleBox m = Kit::box(Kit::BAD, 4, Kit::TEXT, 2, 12);
    EXPECT_EQ(m.margin(ui::SIDE_BOTTOM), 12.0f);
    EXPECT_EQ(m.border_width[ui::SIDE_RIGHT], 2.0f);
    const auto p = Kit::panel();
    const ui::StyleBox ps = p->style("panel");
    EXPECT_EQ(ps.bg, Kit::PANEL);
    EXPECT_EQ(ps.radius[0], 12.0f);
    EXPECT_EQ(ps.margin(ui::SIDE_TOP), 12.0f);
    EXPECT_EQ(ps.border_width[0], 1.0f);
    EXPECT_FLOAT_EQ(ps.border.a, 0.06f);
}

TEST_F(KitTest, ButtonStatesFollowTheAccent) {
    struct Case {
        bool filled;
        Color base, text;
    };
    // Both cases pass the same accent and differ in the filled flag alone. Filled, the accent is
    // the background under dark text; unfilled, the background and text are the theme's own.
    const Case cases[] = {{true, Kit::ACCENT, rgb_hex(0x1a1200)}, {false, Kit::PANEL_LIGHT, Kit::TEXT}};
    for (const Case& c : cases) {
        auto b = Kit::button("PLAY", nullptr, Kit::ACCENT, c.filled);
        EXPECT_EQ(b->style("normal").bg, c.base);
        EXPECT_EQ(b->style("hover").bg, c.base.lightened(0.15f));
        EXPECT_EQ(b->style("pressed").bg, c.base.darkened(0.15f));
        EXPECT_EQ(b->style("disabled").bg, Color(0.2f, 0.22f, 0.3f));
        // The focus style has no fill, so it can be a frame over the button without hiding the
        // colour of the state beneath.
        EXPECT_EQ(b->style("focus").bg.a, 0.0f);
        // Border alpha and width by state; every state rounds its corners by 10 and keeps 10 inside.
        const std::tuple<const char*, float, float> borders[] = {
            {"normal", 0.08f, 1}, {"hover", 0.25f, 1}, {"pressed", 0.2f, 1},
            {"disabled", 0, 0},   {"focus", 0.5f, 2},
        };
        for (const auto& [state, alpha, width] : borders) {
            const ui::StyleBox s = b->style(state);
            for (int side = 0; side < 4; ++side) {
                EXPECT_EQ(s.border_width[side], width) << state;
                EXPECT_EQ(s.radius[side], 10.0f) << state;
                EXPECT_EQ(s.margin(static_cast<ui::Side>(side)), 10.0f) << state;
            }
            // The disabled state has no border, and a border of no width has no colour worth
            // checking.
            if (width > 0) {
                EXPECT_EQ(s.border, Color(1, 1, 1, alpha)) << state;
            }
        }
        for (const char* name : {"font_color", "font_hover_color", "font_pressed_color"})
            EXPECT_EQ(b->color_of(name), c.text) << name;
        EXPECT_EQ(b->color_of("font_disabled_color"), Kit::DIM);
        EXPECT_EQ(b->font_size(), 20);
        EXPECT_EQ(b->focus_mode, ui::FocusMode::All);
        EXPECT_EQ(b->min_size().y, 46.0f);
    }
}

TEST_F(KitTest, HoverSoundsOncePerHoverHoweverOftenRestyled) {
    auto* b = Kit::put(root, Kit::button("Shop", nullptr));
    b->set_rect({100, 100}, {200, 46});
    // The button was already styled when it was built, so it is now styled three times. If each
    // styling added its own hover handler, the first hover would sound three times.
    Kit::style_button(b, Kit::ACCENT2, false);
    Kit::style_button(b, Kit::ACCENT, true);
    gui->update_layout();
    hover(b);
    // Three pixels further is still the same button, so this is a move within the hover and not a
    // new one.
    gui->dispatch(ui::InputEvent::move(b->global_rect().center() + glm::vec2(3, 0)));
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "ui_hover");
    EXPECT_FLOAT_EQ(sounds[0].db, -14.0f);
    away();
    hover(b);
    EXPECT_EQ(sounds.size(), 2u);
    // The pointer leaves before the button is disabled, so the next move is a real entry and the
    // silence comes from the disabled state.
    away();
    b->disabled = true;
    hover(b);
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(KitTest, ClickSoundsBeforeTheCallback) {
    std::vector<std::string> order;
    // Takes the place of the fixture's hook, so that sounds and callback land in one list and
    // their order can be compared.
    Kit::set_sound_hook([&](std::string_view name, float) { order.emplace_back(name); });
    auto* b = Kit::put(root, Kit::button("Leave", [&] {
                           order.push_back("callback");
                           root->queue_free();  // a callback that switches the screen
                       }));
    b->press();
    EXPECT_EQ(order, (std::vector<std::string>{"ui_click", "callback"}));
    // Runs the deletion the callback queued. The button goes with root here, after press() has
    // returned.
    tree.step();
}

TEST_F(KitTest, ToastFadesStaysAndGoes) {
    Kit::toast(root, "Saved ✓", Kit::GOOD);
    ASSERT_EQ(panels(), 1);
    auto* panel = root->find_child_of_type<ui::PanelContainer>(false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->mouse_filter(), ui::MouseFilter::Ignore);
    // The toast starts invisible, so a toast that is never advanced would not be seen.
    EXPECT_EQ(panel->opacity(), 0.0f);
    const ui::StyleBox ps = panel->style("panel");
    EXPECT_EQ(ps.bg, Color(0.05f, 0.07f, 0.14f, 0.95f));
    EXPECT_EQ(ps.border, Kit::GOOD);
    EXPECT_EQ(ps.border_width[ui::SIDE_LEFT], 1.0f);
    EXPECT_EQ(ps.radius[ui::CORNER_TOP_RIGHT], 10.0f);
    EXPECT_EQ(ps.margin(ui::SIDE_TOP), 12.0f);
    const auto* text = panel->find_child_of_type<ui::Label>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Saved ✓");
    EXPECT_EQ(text->font_size(), 20);
    EXPECT_EQ(text->color_of("font_color"), Kit::GOOD);
    EXPECT_EQ(text->align, ui::HAlign::Center);
    // The position is known only after layout, so a frame has to pass before the rect is read.
    tree.step();
    const ui::Rect r = panel->global_rect();
    EXPECT_NEAR(r.center().x, 640.0f, 1.0f);  // centred at the top, 30 px down
    EXPECT_EQ(r.pos.y, 30.0f);
    EXPECT_GT(r.size.x, 50.0f);
    // Time since the toast, leaving out the single frame above: fully visible at 0.2 s and still
    // at 1.6 s, partly faded at 1.9 s, and removed by 2.2 s.
    tree.advance(0.2);
    EXPECT_FLOAT_EQ(panel->opacity(), 1.0f);
    tree.advance(1.4);
    EXPECT_FLOAT_EQ(panel->opacity(), 1.0f);
    tree.advance(0.3);
    EXPECT_LT(panel->opacity(), 1.0f);
    EXPECT_GT(panel->opacity(), 0.0f);
    tree.advance(0.3);
    EXPECT_EQ(root->child_count(), 0u);  // the panel and its animation
    // Toasts do not queue: two calls, two panels, the newer one drawn above.
    Kit::toast(root, "one");
    Kit::toast(root, "two");
    EXPECT_EQ(panels(), 2);
}

TEST_F(KitTest, ToastGoesAwayWithItsHost) {
    auto* host = root->add<ui::Control>();
    host->set_full_rect();
    Kit::toast(host, "bye");
    tree.advance(0.5);
    // Half a second in, the toast is fully shown and its animation still has work left, so the
    // host goes at the worst moment.
    host->queue_free();
    tree.advance(2.0);  // the tween went with the host; nothing dangles
    EXPECT_EQ(root->child_count(), 0u);
}

TEST_F(KitTest, BuildersGiveTheirDefaults) {
    // The builders return owning pointers, and sizes and styles can be read from a widget that has
    // not been put in a tree.
    const auto l = Kit::label("ALIVE");
    EXPECT_EQ(l->font_size(), 18);
    EXPECT_EQ(l->color_of("font_color"), Kit::TEXT);
    EXPECT_EQ(l->align, ui::HAlign::Left);
    EXPECT_EQ(Kit::spacer()->min_size(), glm::vec2(0, 8));
    // The arguments are height first, then width, the reverse of the vector that comes out.
    EXPECT_EQ(Kit::spacer(4, 20)->min_size(), glm::vec2(20, 4));
    EXPECT_EQ(Kit::hbox()->separation, 8.0f);
    EXPECT_FALSE(Kit::vbox(3)->separation != 3.0f);
    auto inner = std::make_unique<ui::Control>();
    inner->set_min_size({10, 10});
    const auto m = Kit::margin(std::move(inner));
    // The default margin is 16 on each side: 10 + 16 + 16 = 42 both ways.
    EXPECT_EQ(m->min_size(), glm::vec2(42, 42));
    const auto bd = Kit::backdrop();
    EXPECT_EQ(bd->mouse_filter(), ui::MouseFilter::Ignore);
    // The backdrop comes back as a more general type, so its colour needs a cast.
    EXPECT_EQ(dynamic_cast<ui::ColorRect*>(bd.get())->color, Kit::BG);
}

}  // namespace
}  // namespace zd::game
