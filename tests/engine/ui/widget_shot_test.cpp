// Draws every widget and the immediate drawing calls in a real window and checks the picture.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/app/window.h"
#include "engine/ui/check_button.h"
#include "engine/ui/containers.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/option_list.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"
#include "engine/ui/texture_view.h"
#include "engine/ui/ui_renderer.h"

namespace zd::ui {
namespace {

// Draws interface scenes through an App and reads finished frames back as images, which are then
// judged by the colour at chosen points or by their difference from another frame. Each test
// builds its own App with a Gui, a UiRenderer and a screen-sized ColorRect under the root, runs
// frames and asks for a picture through take_shot(). GL textures made here need the App's context,
// so they are created after it and deleted before it ends. Without a display a test stops at its
// first assertion.
constexpr float PI = 3.14159265f;

std::string shot_path(const std::string& name) {
    const char* dir = std::getenv("ZD_TEST_TMP");
    const std::string d = dir ? dir : "test_tmp";
    std::filesystem::create_directories(d);
    return d + "/" + name;
}

// The picture arrives through a callback, so this runs frames until it has come. If none comes
// within five, the result is a default Image, which the empty() assertions in the tests are there
// to catch.
Image take_shot(App& app) {
    Image shot;
    bool done = false;
    app.request_screenshot(app.tree().root(), [&](const Image& img) {
        shot = img;
        done = true;
    });
    for (int i = 0; i < 5 && !done; ++i) app.iterate();
    return shot;
}

// Gives alpha 1 whatever the image holds. Interface coordinates can be passed straight in, as the
// picture has one pixel per interface unit.
Color pixel(const Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

// Leaves alpha out. The default 0.06 is about 15 steps of 255: a channel off by 15 (0.0588)
// passes, one off by 16 (0.0627) does not.
bool near(Color a, Color b, float tol = 0.06f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

StyleBox flat(Color c, float radius = 0) {
    StyleBox s;
    s.bg = c;
    s.set_radius(radius);
    return s;
}

TexturePtr checker() {
    Image img;
    img.width = img.height = 64;
    img.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            // Integer division makes squares of 16 texels, four to a side. Texel (4, 4) gives 0 +
            // 0, the blue colour; texel (20, 4) gives 1 + 0, the green one.
            const bool dark = ((x / 16) + (y / 16)) % 2;
            p[0] = dark ? 30 : 40;
            p[1] = dark ? 200 : 90;
            p[2] = dark ? 90 : 230;
            p[3] = 255;
        }
    return std::make_shared<Texture>(img);
}

// Puts `side` x `side` RGBA texels into the GL texture `name`.
void fill_picture(GLuint name, int side, const std::vector<std::uint8_t>& texels) {
    // The texture stays bound afterwards, and gl_picture() relies on that when it sets the
    // filters.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

// A GL texture of those texels, read nearest: a picture as the 3D renderer leaves one.
GLuint gl_picture(int side, const std::vector<std::uint8_t>& texels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    fill_picture(name, side, texels);
    // GL's default minifying filter reads mipmaps, and only level 0 is filled, so without this the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

// Checks a first picture with pointer and focus set, then opens the option list, waits for a
// tooltip and checks a second. Points to read are worked out from widget rectangles where layout
// decides the place.
TEST(WidgetShotTest, EveryWidgetAndDrawingCall) {
    AppConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    App app(cfg);
    ASSERT_FALSE(app.headless()) << "needs a display";
    Node* top = app.tree().root();
    auto* gui = top->add<Gui>();
    auto* renderer = top->add<UiRenderer>();
    auto* screen = top->add<CanvasLayer>(layers::SCREENS)->add<ColorRect>();
    screen->set_full_rect();
    screen->color = {0.04f, 0.06f, 0.12f, 1};

    // Left column: the widgets.
    auto* panel = screen->add<PanelContainer>();
    StyleBox ps = flat({0.08f, 0.11f, 0.2f, 1}, 12);
    ps.set_border(1, {1, 1, 1, 0.1f}).set_margin(14);
    panel->set_style("panel", ps);
    panel->set_rect({20, 20}, {420, 680});
    auto* col = panel->add<VBox>(8.0f);
    auto* title = col->add<Label>("Widgets ◆ ✓ • \U0010FFFD");
    title->set_font_size(22);
    auto* wrapped =
        col->add<Label>("A wrapped label breaks its text at spaces to fit the width of its column.");
    wrapped->wrap = true;
    wrapped->set_color("font_color", {0.6f, 0.7f, 0.9f, 1});
    auto* row = col->add<HBox>(8.0f);
    auto* normal = row->add<Button>("Normal");
    auto* hovered = row->add<Button>("Hover");
    auto* focused = row->add<Button>("Focus");
    auto* disabled = row->add<Button>("Disabled");
    disabled->disabled = true;
    for (Button* b : {normal, hovered, focused, disabled}) b->size_flags_h = SIZE_FILL | SIZE_EXPAND;
    auto* checks = col->add<HBox>(16.0f);
    checks->add<CheckButton>("Hide owned", true);
    checks->add<CheckButton>("Vibration", false);
    auto* slider = col->add<Slider>(0.0, 1.0, 0.05, 0.65);
    slider->set_min_size({280, 32});
    auto* options =
        col->add<OptionList>(std::vector<std::string>{"Auto (adaptive)", "Low", "Medium", "High"}, 0);
    options->set_min_size({240, 36});
    options->size_flags_h = SIZE_SHRINK_CENTER * 0;
    auto* name = col->add<TextEntry>("Player name");
    name->set_text("Zoë the Brave");
    auto* pass = col->add<TextEntry>("Password");
    pass->secret = true;
    pass->set_text("hunter2");
    col->add<TextEntry>("Search...");
    col->add<Separator>();
    auto* bar = col->add<ProgressBar>(0.0, 1.0, 0.6);
    bar->show_percent = true;
    bar->set_min_size({0, 22});
    auto* scroll = col->add<ScrollContainer>();
    // Eight buttons do not fit into 110 pixels, so the list runs past the bottom. The later check
    // just under this area relies on that.
    scroll->set_min_size({0, 110});
    auto* list = scroll->add<VBox>(4.0f);
    for (int i = 0; i < 8; ++i)
        list->add<Button>("Replay clip " + std::to_string(i + 1))->align = HAlign::Left;

    // Right: a grid with a texture view and an element drawn with immediate calls.
    auto* grid = screen->add<GridContainer>(2, 12.0f, 12.0f);
    grid->set_rect({470, 20}, {0, 0});
    auto* tex = grid->add<TextureView>(checker());
    tex->set_min_size({128, 128});
    auto* canvas_el = grid->add<Control>();
    canvas_el->set_min_size({600, 420});
    canvas_el->on_draw = [](Canvas& c) {
        c.rect({{0, 0}, {600, 420}}, {0.1f, 0.12f, 0.2f, 1});
        c.rect_outline({{0, 0}, {600, 420}}, {1, 1, 1, 0.3f}, 2);
        c.circle({60, 60}, 40, {1.0f, 0.36f, 0.36f, 1});
        c.circle_outline({170, 60}, 40, {0.43f, 0.86f, 0.43f, 1}, 3);
        c.arc({280, 60}, 40, PI, 2 * PI, {0.29f, 0.66f, 1, 1}, 6);
        c.arc({280, 60}, 25, -PI / 2, PI, {1, 0.69f, 0.18f, 1}, 3, 32);
        c.line({340, 20}, {420, 100}, {1, 1, 1, 1}, 1);
        c.line({360, 20}, {440, 100}, {1, 1, 1, 1}, 4);
        c.polyline({{460, 100}, {480, 20}, {500, 100}, {520, 20}, {540, 100}}, {1, 0.9f, 0.4f, 1}, 3);
        // A concave star, filled.
        std::vector<glm::vec2> star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners at steps of 36 degrees, with radii 55 and 22 by turns. The first lies at
            // -90 degrees, which is up because y grows downwards: (90, 145). The next, at radius
            // 22, is about (102.9, 182.2).
            const float a = -PI / 2 + i * PI / 5, r = i % 2 ? 22.0f : 55.0f;
            star.push_back({90 + std::cos(a) * r, 200 + std::sin(a) * r});
        }
        c.polygon(star, {1, 0.85f, 0.3f, 1});
        // The corner at (220, 200) cuts a notch into the lower edge. Of the points checked, (220,
        // 170) is filled and (220, 240) must stay background; a fill that took the outline as
        // convex would cover both.
        c.polygon({{180, 150}, {260, 150}, {260, 250}, {220, 200}, {180, 250}}, {0.65f, 0.2f, 1, 1});
        c.text({300, 180}, "Text at a baseline", 20, {1, 1, 1, 1});
        c.line({300, 180}, {560, 180}, {1, 0.3f, 0.3f, 0.6f}, 1);
        c.text({300, 215}, "Clipped to 150 px of width", 18, {0.8f, 0.85f, 1, 1}, HAlign::Left, 150);
        c.text({580, 245}, "right aligned", 14, {0.7f, 0.75f, 0.9f, 1}, HAlign::Right);
        // Until the pop, a point p lands at (40, 280) + 2 * p, so the box of 120 by 50 covers (40,
        // 280) to (280, 380). The checks read (60, 290), which is (10, 5) in the box, and (250,
        // 370), which is (105, 45) and would lie outside the box if the scale were lost.
        c.push_transform({40, 280}, 2.0f);
        c.style_box({{0, 0}, {120, 50}}, flat({0.29f, 0.66f, 1, 1}, 10));
        c.text({10, 32}, "x2 scale", 16, {0.05f, 0.05f, 0.1f, 1});
        c.pop_transform();
        StyleBox framed = flat({0.15f, 0.2f, 0.35f, 1});
        framed.radius = {0, 18, 0, 18};
        framed.set_border(3, {1, 0.69f, 0.18f, 1});
        c.style_box({{330, 280}, {230, 100}}, framed);
        c.text({345, 340}, "◆ 1,250   ✓ done   • dot", 18, {1, 1, 1, 1});
    };

    // Widgets get their rectangles from layout, which runs as part of a frame, so some frames have
    // to pass before the pointer can be aimed at a button's centre.
    for (int i = 0; i < 3; ++i) app.iterate();
    // States that need the pointer and focus, then the pop-up and a tooltip.
    gui->set_focus(focused);
    gui->set_focus(name);
    name->set_caret(4);
    name->set_caret(12, true);
    gui->dispatch(InputEvent::move(hovered->global_rect().center()));
    focused->focus_mode = FocusMode::All;
    app.iterate();
    const Image shot = take_shot(app);
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(write_png(shot_path("ui_widgets.png"), shot));
    // One for the layer's glyphs, one for the texture, and one for each large run of plain
    // shapes among them (drawn without reading a texture).
    EXPECT_LE(renderer->draw_calls(), 10);

    // The picture holds what was drawn.
    EXPECT_TRUE(near(pixel(shot, 5, 5), {0.04f, 0.06f, 0.12f, 1}));
    EXPECT_TRUE(near(pixel(shot, 30, 690), {0.08f, 0.11f, 0.2f, 1}));  // inside the panel
    const Rect br = bar->global_rect();
    // The bar stands at 0.6, so a point near its left end is filled and one near its right end is
    // empty. The empty part only has to be dark, with each channel under 0.2.
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(br.pos.x + 10), static_cast<int>(br.center().y)),
                     {1.0f, 0.69f, 0.18f, 1}));
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(br.end().x - 10), static_cast<int>(br.center().y)),
                     {0.0f, 0.0f, 0.0f, 1}, 0.2f));
    Rect tr = tex->picture_rect();
    tr.pos += tex->global_rect().pos;
    EXPECT_EQ(tr.size, glm::vec2(128, 128));
    // The 64-texel checker is shown 128 wide, so an offset in the picture is halved: (8, 8) reads
    // texel (4, 4), in a blue square, and (40, 8) reads texel (20, 4), in a green one.
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(tr.pos.x + 8), static_cast<int>(tr.pos.y + 8)),
                     {40 / 255.f, 90 / 255.f, 230 / 255.f, 1}));
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(tr.pos.x + 40), static_cast<int>(tr.pos.y + 8)),
                     {30 / 255.f, 200 / 255.f, 90 / 255.f, 1}));
    const glm::vec2 o = canvas_el->global_rect().pos;
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(o.x + 60), static_cast<int>(o.y + 60)),
                     {1.0f, 0.36f, 0.36f, 1}));  // disc
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(o.x + 170), static_cast<int>(o.y + 60)),
                     {0.1f, 0.12f, 0.2f, 1}));  // ring's hole
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(o.x + 90), static_cast<int>(o.y + 200)),
                     {1, 0.85f, 0.3f, 1}));  // star centre
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(o.x + 220), static_cast<int>(o.y + 240)),
                     {0.1f, 0.12f, 0.2f, 1}));  // the notch
    EXPECT_TRUE(
        near(pixel(shot, static_cast<int>(o.x + 220), static_cast<int>(o.y + 170)), {0.65f, 0.2f, 1, 1}));
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(o.x + 60), static_cast<int>(o.y + 290)),
                     {0.29f, 0.66f, 1, 1}));  // scaled box
    EXPECT_TRUE(
        near(pixel(shot, static_cast<int>(o.x + 250), static_cast<int>(o.y + 370)), {0.29f, 0.66f, 1, 1}));
    // The scroll area cuts its list off at its bottom edge.
    const Rect sr = scroll->global_rect();
    EXPECT_TRUE(near(pixel(shot, static_cast<int>(sr.pos.x + 40), static_cast<int>(sr.end().y + 3)),
                     {0.08f, 0.11f, 0.2f, 1}));

    // The option list's pop-up and a tooltip, in a second picture.
    options->press();
    ASSERT_TRUE(gui->has_popup());
    Button* low = find_button_by_text(gui->popup_layer(), "Low");
    ASSERT_NE(low, nullptr);
    low->tooltip = "Fewer trees and shadows";
    gui->dispatch(InputEvent::move(low->global_rect().center()));
    // The tooltip does not come at once, so frames run until it exists. The limit turns one that
    // never comes into a failed assertion instead of an endless loop.
    for (int i = 0; i < 400 && !gui->tooltip(); ++i) app.iterate();
    ASSERT_NE(gui->tooltip(), nullptr);
    app.iterate();
    const Image popup = take_shot(app);
    ASSERT_TRUE(write_png(shot_path("ui_popup.png"), popup));
    const Rect lr = low->global_rect();
    EXPECT_TRUE(near(pixel(popup, static_cast<int>(lr.end().x - 6), static_cast<int>(lr.center().y)),
                     {0.08f, 0.1f, 0.18f, 1}, 0.1f));
    const Rect tip = gui->tooltip()->global_rect();
    EXPECT_TRUE(near(pixel(popup, static_cast<int>(tip.pos.x + 3), static_cast<int>(tip.center().y)),
                     {0.05f, 0.07f, 0.14f, 1}));
}

// A window with the interface and a screen that covers it in one dark colour.
struct CoveredWindow {
    App app{AppConfig{.width = 1280, .height = 720}};
    UiRenderer* renderer = nullptr;
    ColorRect* screen = nullptr;
    CoveredWindow() {
        // Without a display nothing is built and both pointers stay null, so a test has to check
        // app.headless() before it uses them.
        if (app.headless()) return;
        Node* top = app.tree().root();
        top->add<Gui>();
        renderer = top->add<UiRenderer>();
        screen = top->add<CanvasLayer>(layers::SCREENS)->add<ColorRect>();
        screen->set_full_rect();
        screen->color = {0.04f, 0.06f, 0.12f, 1};
    }
};

// An idle screen is drawn from pictures kept between frames; they must look as the drawing
// itself, in its stacking order around what moves, and give way at once to a change.
TEST(WidgetShotTest, KeptPicturesLookAsDrawn) {
    // Takes one picture after the first frame as the reference and another after 30 more, then
    // compares them pixel by pixel outside the area where something moves.
    CoveredWindow window;
    App& app = window.app;
    ASSERT_FALSE(app.headless()) << "needs a display";
    UiRenderer* renderer = window.renderer;
    ColorRect* screen = window.screen;
    auto* panel = screen->add<PanelContainer>();
    StyleBox ps = flat({0.08f, 0.11f, 0.2f, 0.85f}, 12);
    ps.set_border(2, {1, 1, 1, 0.25f}).set_margin(14);
    panel->set_style("panel", ps);
    panel->set_rect({20, 20}, {500, 400});
    auto* col = panel->add<VBox>(8.0f);
    col->add<Label>("Kept pictures ◆ 1,250")->set_font_size(22);
    col->add<Button>("A button");
    col->add<ProgressBar>(0.0, 1.0, 0.4)->set_min_size({0, 20});
    for (int i = 0; i < 10; ++i) col->add<Label>("Line " + std::to_string(i + 1) + " of a panel that holds still");
    // Something that moves every frame, under a translucent sheet and a disc drawn after it.
    int frames = 0;
    const Rect moving{{600, 100}, {200, 120}};
    auto* mover = screen->add<Control>();
    mover->set_rect(moving.pos, moving.size);
    mover->on_draw = [&](Canvas& c) {
        ++frames;
        // The disc's centre moves from x = 40 to 158 and its radius is 30, so it spans 10 to 188
        // and stays inside the 200-wide rectangle. The comparison below depends on that, as it
        // leaves out little more than this rectangle.
        c.circle({40.0f + static_cast<float>(frames % 60) * 2.0f, 60}, 30, {1, 0.5f, 0.1f, 1});
    };
    auto* sheet = screen->add<ColorRect>();
    sheet->color = {0.3f, 0.6f, 1.0f, 0.35f};
    sheet->set_rect({560, 60}, {400, 300});
    for (int i = 0; i < 8; ++i) {
        auto* note = sheet->add<Label>("A note on the sheet, drawn after what moves");
        note->set_rect({10, 10.0f + i * 24}, {380, 24});
    }
    auto* swatch = screen->add<ColorRect>();
    swatch->color = {0.2f, 0.8f, 0.3f, 1};
    swatch->set_rect({800, 250}, {120, 80});
    auto* disc = screen->add<Control>();
    disc->set_rect({700, 140}, {200, 200});
    disc->on_draw = [](Canvas& c) { c.circle({100, 100}, 90, {1, 1, 1, 0.5f}); };

    app.iterate();
    const Image drawn = take_shot(app);  // every element drawn directly
    for (int i = 0; i < 30; ++i) app.iterate();
    const Image kept = take_shot(app);
    ASSERT_FALSE(drawn.empty());
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(write_png(shot_path("ui_kept.png"), kept));
    EXPECT_GE(renderer->band_count(), 2);  // below and above the moving element
    // Zero means the kept pictures were all reused in the last frame: the moving disc did not
    // cause one of them to be drawn again.
    EXPECT_EQ(renderer->bands_drawn(), 0);
    int worst = 0;
    for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x) {
            // The two pictures come from different frames, so the disc stands elsewhere in each;
            // its rectangle, widened by 2 pixels on each side, is skipped.
            if (Rect{moving.pos - glm::vec2(2), moving.size + glm::vec2(4)}.contains({x + 0.5f, y + 0.5f})) continue;
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(kept.pixel(x, y)[k] - drawn.pixel(x, y)[k]));
        }
    EXPECT_LE(worst, 2);

    // A change shows in the very next frame.
    swatch->color = {0.9f, 0.2f, 0.6f, 1};
    const Image changed = take_shot(app);
    // The point lies in the swatch, (800, 250) to (920, 330), and 100 pixels from the white disc's
    // centre at (800, 240). The disc has radius 90, so the swatch's colour is read unmixed.
    EXPECT_TRUE(near(pixel(changed, 860, 320), {0.9f, 0.2f, 0.6f, 1}));
    for (int i = 0; i < 30; ++i) app.iterate();
    EXPECT_TRUE(near(pixel(take_shot(app), 860, 320), {0.9f, 0.2f, 0.6f, 1}));
}

// Returns the largest difference in one colour byte; alpha is not compared. Pictures of different
// size give 255, the highest value possible. Two empty ones would give 0, so compare() in the test
// below rules out an empty picture first.
int worst_difference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return 255;
    int worst = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a.pixel(x, y)[k] - b.pixel(x, y)[k]));
    return worst;
}

// Where the window keeps its frame over a swap, a frame draws again only the squares where
// something changed; whatever moved, appeared, went or was redrawn, the window must end up
// exactly as a frame drawn whole would leave it.
TEST(WidgetShotTest, RedrawingWhatChangedLeavesTheWindowAsIfDrawnWhole) {
    CoveredWindow window;
    App& app = window.app;
    ASSERT_FALSE(app.headless()) << "needs a display";
    Node* top = app.tree().root();
    UiRenderer* renderer = window.renderer;
    ColorRect* screen = window.screen;
    // A still panel with text over a moving ring, a moving dot above it, and a picture that is
    // drawn anew now and then.
    glm::vec2 ring{300, 300}, dot{900, 500};
    auto* under = screen->add<Control>();
    under->set_full_rect();
    // The lambdas read ring and dot by reference when they draw, so changing the variables moves
    // the shapes in the next frame.
    under->on_draw = [&](Canvas& c) {
        c.arc(ring, 120, 0.3f, 2.8f, {0.6f, 0.3f, 1, 0.4f}, 14);
        c.circle({ring.x + 400, 160}, 40, {0.2f, 1, 0.6f, 0.8f});  // in and out under the picture
    };
    auto* panel = screen->add<PanelContainer>();
    panel->set_style("panel", flat({0.08f, 0.11f, 0.2f, 0.85f}, 12));
    panel->set_rect({150, 150}, {420, 320});
    auto* col = panel->add<VBox>(6.0f);
    for (int i = 0; i < 8; ++i) col->add<Label>("A still line of the panel, number " + std::to_string(i + 1));
    auto* over = screen->add<Control>();
    over->set_full_rect();
    over->on_draw = [&](Canvas& c) { c.circle(dot, 16, {1, 0.8f, 0.2f, 0.9f}); };
    std::vector<std::uint8_t> texels(8 * 8 * 4, 255);
    const GLuint name = gl_picture(8, texels);
    auto picture = std::make_shared<Texture>();
    picture->set_gpu_picture(name, 8, 8, true);
    auto* view = screen->add<TextureView>(picture);
    view->set_rect({700, 80}, {160, 160});
    // A layer above with a note that comes and goes.
    auto* note_layer = top->add<CanvasLayer>(layers::SCREENS + 1);
    auto* note = note_layer->add<ColorRect>();
    note->color = {0.9f, 0.2f, 0.3f, 0.6f};
    note->set_rect({1000, 40}, {200, 60});

    const auto compare = [&](const char* what) {
        app.iterate();
        // The partial frame is taken first: a whole frame would draw over whatever earlier ones
        // had left wrong. Nothing moves between the two pictures, so they must agree exactly. A
        // failed ASSERT in this lambda ends only the lambda, not the test.
        const Image partial = take_shot(app);
        renderer->set_partial_redraw(false);
        const Image whole = take_shot(app);
        renderer->set_partial_redraw(true);
        ASSERT_FALSE(partial.empty());
        EXPECT_EQ(worst_difference(partial, whole), 0) << what;
    };
    double least_share = 1.0;
    for (int i = 0; i < 40; ++i) {
        ring.x += 3;
        dot.y -= 2;
        if (i % 7 == 0) {
            // The value is at most 175 (i = 35), so it fits in a byte, and each refill changes
            // this one red value. The texture's name and size stay the same, so the picture is set
            // again to announce the new texels.
            texels[0] = static_cast<std::uint8_t>(i * 5);
            fill_picture(name, 8, texels);
            picture->set_gpu_picture(name, 8, 8, true);
        }
        app.iterate();
        // The smallest share of the 40 frames counts, so a few frames that redraw more do not
        // matter.
        least_share = std::min(least_share, renderer->redrawn_share());
    }
    if (app.window()->keeps_frame()) EXPECT_LT(least_share, 0.2);  // the squares that changed, not the window
    compare("after moving");
    // Two places need drawing again: the dot has to vanish at (900, 420) and appear at (200, 650).
    dot = {200, 650};  // a jump far away
    compare("after a jump");
    over->set_visible(false);
    compare("after the dot went");
    note_layer->set_visible(false);
    compare("after the layer above went");
    col->add<Label>("A line more");
    compare("after the panel grew");
    // Deleted after the last frame, while the window's GL context still exists.
    glDeleteTextures(1, &name);
}

// A picture that says it is opaque covers what lies beneath as it stands, even where its alpha is
// below one; drawn faded, it blends like any other.
TEST(WidgetShotTest, OpaquePicturesCoverWithoutBlending) {
    App app(AppConfig{.width = 1280, .height = 720});
    ASSERT_FALSE(app.headless()) << "needs a display";
    Node* top = app.tree().root();
    top->add<Gui>();
    top->add<UiRenderer>();
    auto* screen = top->add<CanvasLayer>(layers::SCREENS)->add<ColorRect>();
    screen->set_full_rect();
    screen->color = {0, 0, 1, 1};
    // Texels of red at half alpha: blended over blue they turn purple.
    std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    // Red 255 and alpha 128, about 0.5; green and blue stay 0.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 128;
    const GLuint name = gl_picture(4, red);
    struct Case {
        bool opaque;
        float modulate_alpha;
        Color seen;
    };
    // Opaque at full strength, the texel's red stands as it is. Not opaque, half red mixes with
    // half blue. Opaque but faded by 0.5, the texel's alpha counts again: 0.5 * 0.5 = 0.25 of red
    // over 0.75 of blue.
    const Case cases[] = {
        {true, 1.0f, {1, 0, 0, 1}},
        {false, 1.0f, {0.5f, 0, 0.5f, 1}},
        {true, 0.5f, {0.25f, 0, 0.75f, 1}},
    };
    std::vector<TextureView*> views;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto tex = std::make_shared<Texture>();
        tex->set_gpu_picture(name, 4, 4, cases[i].opaque);
        auto* view = screen->add<TextureView>(tex);
        view->stretch = TextureView::Stretch::Scale;
        view->modulate = {1, 1, 1, cases[i].modulate_alpha};
        // The views start at x = 20, 120 and 220 and are 80 wide, so their centres, read below,
        // are at x = 60 + 100 * i and y = 80.
        view->set_rect({20.0f + 100.0f * static_cast<float>(i), 40}, {80, 80});
        views.push_back(view);
    }
    const Image shot = take_shot(app);
    ASSERT_FALSE(shot.empty());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(near(pixel(shot, 60 + 100 * static_cast<int>(i), 80), cases[i].seen))
            << "case " << i << ": " << pixel(shot, 60 + 100 * static_cast<int>(i), 80).r << " "
            << pixel(shot, 60 + 100 * static_cast<int>(i), 80).b;
    // Each view lets go of its texture before the GL name behind it is deleted.
    for (TextureView* v : views) v->texture.reset();
    glDeleteTextures(1, &name);
}

}  // namespace
}  // namespace zd::ui
