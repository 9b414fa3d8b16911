/*
 * Builds the menu on first entering the tree and then swaps pages inside it: the top bar and
 * footer stay, while show_page empties the content area between them and fills it with one page.
 * Labels, buttons and the content area are looked up through checked references before use, so an
 * update skips what is gone. A change in Save refreshes the header, and process() advances the
 * clock behind the backdrop and the PLAY pulse and runs the news and friends timers. Other screens
 * are reached through open(), which shows a toast when the screen cannot be made.
 */
#include "game/ui/main_menu.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/os/platform.h"
#include "engine/ui/canvas.h"
#include "game/core/game.h"
#include "game/core/progress.h"
#include "game/core/save.h"
#include "game/core/scenes.h"
#include "game/core/soccer_db.h"
#include "game/ui/counted_text.h"
#include "game/ui/kit.h"
#include "game/ui/menu_account.h"

namespace zd::game {
namespace {

constexpr Color VIOLET = rgb_hex(0x7b4dff);
constexpr Color ACCENT_BLUE = rgb_hex(0x3f6cff);
constexpr float PI = 3.14159265f;

// build_footer draws its index from TIPS.size(), so a new tip needs only its text and a larger
// array size.
constexpr std::array<std::string_view, 5> TIPS = {
    "Tip: press Space while skydiving to open your glider - landing without it hurts.",
    "Tip: in Ball Arena, run into a loose ball to dribble it; keep your body between the ball and defenders.",
    "Tip: in Tech Battle, read each new rule the moment its banner appears.",
    "Tip: deep water means swimming - hold Jump to climb out onto a bank.",
    "Tip: add friends by username in FRIENDS, then Join their party in one click.",
};

// What players call the screens that are not open yet.
constexpr std::pair<std::string_view, std::string_view> SCREEN_TITLES[] = {
    {"shop", "The shop"},         {"inventory", "The locker"}, {"customize", "Customize"},
    {"replays", "Replays"},       {"account", "Accounts"},     {"admin", "The admin tools"},
    {"soccer", "The soccer hub"}, {"lobby", "Online play"},
};

// A screen without an entry comes back as the view passed in, so the result must not outlive the
// argument.
std::string_view screen_title(std::string_view screen) {
    for (const auto& [name, title] : SCREEN_TITLES)
        if (name == screen) return title;
    return screen;
}

// 36 drifting dots: a fixed pattern so every opening looks the same.
struct Dot {
    // Position and speed are fractions of the menu's size, per second for the speed; the radius is
    // in canvas units. vy is negative throughout, so the dots rise.
    float x, y, vx, vy, r;
};
const std::array<Dot, 36>& dots() {
    static const std::array<Dot, 36> table = [] {
        std::array<Dot, 36> d{};
        Pcg32 rng(36);
        // Values in braces are evaluated left to right, so the random draws always land in the
        // order x, y, vx, vy, r. Reordering the fields would change the pattern.
        for (Dot& dot : d)
            dot = {static_cast<float>(rng.randf()), static_cast<float>(rng.randf()),
                   static_cast<float>(rng.range(-0.01, 0.01)), static_cast<float>(rng.range(-0.018, -0.004)),
                   static_cast<float>(rng.range(1.0, 2.6))};
        return d;
    }();
    return table;
}

}  // namespace

MainMenu::MainMenu() {
    set_name("MainMenu");
    set_process(true);  // the animation clock, the PLAY pulse, the news and friends timers
}

void MainMenu::enter_tree() {
    ui::Control::enter_tree();
    // Entering the tree again keeps the elements already built instead of adding a second set.
    if (built_) return;
    built_ = true;
    set_full_rect();
    Kit::put(this, Kit::backdrop());
    auto* deco = add<ui::Control>();
    deco->set_full_rect();
    deco->set_mouse_filter(ui::MouseFilter::Ignore);
    deco->on_draw = [this, deco](ui::Canvas& c) { draw_backdrop(c, deco); };

    // Done before the first page is built, because `args` may ask for the quests page at once.
    Progress::ensure_quests();

    auto* column = Kit::put(this, Kit::vbox(0));
    column->set_full_rect();
    column->set_mouse_filter(ui::MouseFilter::Ignore);
    build_top_bar(column);
    auto* content = column->add<ui::Control>();
    // The content area takes the height that the top bar and footer leave over.
    content->size_flags_v = ui::SIZE_FILL | ui::SIZE_EXPAND;
    content->set_mouse_filter(ui::MouseFilter::Ignore);
    content_ = content;
    build_footer(column);

    Save::get().changed.connect(this, [this] { refresh_header(); });
    // The signal reports only later changes, so the header is filled once by hand.
    refresh_header();
    // Arguments that are no object, or a page that is no string, lead to the play page.
    const Record page = args.is_object() ? args.value("page", Record()) : Record();
    show_page(page.is_string() ? page.get<std::string>() : "play");
    resized.connect(this, [this] { adapt(); });
}

void MainMenu::exit_tree() {
    // The service may already be gone when the menu leaves, hence the pointer form and its check.
    if (Save* save = Save::ptr()) save->changed.disconnect_all(this);
    ui::Control::exit_tree();
}

void MainMenu::build_top_bar(ui::Control* column) {
    auto* bar = Kit::put(column, Kit::margin(Kit::hbox(8), 10));
    bar->set_margins(12, 10, 12, 6);
    // The margin container's only child is the row just handed to it, which makes the cast valid;
    // the footer and the profile chip rely on the same.
    auto* row = static_cast<ui::HBox*>(bar->child(0));

    auto* emblem = row->add<ui::Control>();
    emblem->set_min_size({44, 44});
    emblem->size_flags_v = ui::SIZE_SHRINK_CENTER;
    // The raw pointer is sound because the callback is stored in the very element it points to.
    emblem->on_draw = [emblem](ui::Canvas& c) {
        const glm::vec2 m = emblem->size() * 0.5f;
        c.circle(m, 21, VIOLET);
        c.circle_outline(m, 21, Kit::ACCENT, 2.5f);
        c.polygon({m + glm::vec2(3, -14), m + glm::vec2(-8, 2), m + glm::vec2(-1, 2), m + glm::vec2(-4, 14),
                   m + glm::vec2(8, -3), m + glm::vec2(1, -3)},
                  Kit::ACCENT);
    };

    auto* titles = Kit::put(row, Kit::vbox(0));
    titles->size_flags_v = ui::SIZE_SHRINK_CENTER;
    logo_ = Kit::put(titles, Kit::label("ZANDREL", 28, Kit::ACCENT));
    Kit::put(titles, Kit::label("SEASON 2  -  RIVERS & RIVALS", 11, Kit::DIM));

    auto* nav = Kit::put(row, Kit::hbox(4));
    nav->size_flags_v = ui::SIZE_SHRINK_CENTER;
    const std::pair<const char*, const char*> pages[] = {
        {"PLAY", "play"}, {"QUESTS", "quests"}, {"SEASON", "season"}, {"SETTINGS", "settings"}};
    // Two collections serve two purposes: nav_buttons_ holds each button of the bar for adapt() to
    // resize, page_buttons_ only those that show a page, so that show_page can fill the current
    // one. SHOP keeps its own fill because it is not among the latter.
    nav_buttons_.clear();
    for (const auto& [text, id] : pages) {
        std::string page = id;
        auto* b = Kit::put(nav, Kit::button(text, [this, page] { show_page(page); }, Kit::ACCENT, false, {0, 44}));
        page_buttons_[page] = b;
        nav_buttons_.push_back(b);
    }
    const auto screen_button = [&](const char* text, const char* screen, Color accent, bool filled) {
        std::string name = screen;
        auto* b = Kit::put(nav, Kit::button(text, [this, name] { open(name); }, accent, filled, {0, 44}));
        nav_buttons_.push_back(b);
        return b;
    };
    screen_button("LOCKER", "inventory", Kit::ACCENT, false);
    screen_button("REPLAYS", "replays", Kit::ACCENT, false);
    screen_button("SHOP", "shop", Kit::GOOD, true);
    friends_button_ = screen_button("FRIENDS", "account", Kit::ACCENT, false);
    if (menu_account::is_admin()) screen_button("ADMIN", "admin", rgb_hex(0xffd24a), true);

    Kit::put(row, std::make_unique<ui::Spacer>(glm::vec2(0, 0), true));

    // The profile chip: a press anywhere on it opens the account screen.
    auto chip = std::make_unique<ui::Button>();
    chip->tooltip = "Account & friends";
    chip->focus_mode = ui::FocusMode::All;
    chip->set_style("normal", Kit::box(Kit::PANEL_LIGHT, 10, Color(1, 1, 1, 0.06f), 1, 6));
    chip->set_style("hover", Kit::box(Kit::PANEL_LIGHT.lightened(0.08f), 10, Kit::ACCENT2, 1, 6));
    chip->set_style("pressed", Kit::box(Kit::PANEL, 10, Kit::ACCENT2, 1, 6));
    chip->set_style("focus", Kit::box(Kit::CLEAR, 10, Kit::ACCENT, 2, 6));
    chip->size_flags_v = ui::SIZE_SHRINK_CENTER;
    // The chip is a bare Button, not one from Kit::button, so it has to play its own click.
    chip->pressed.connect(chip.get(), [this] {
        Kit::play("ui_click");
        open("account");
    });
    auto* chip_button = Kit::put(row, std::move(chip));
    chip_button->set_min_size({196, 50});
    auto* chip_row = Kit::put(chip_button, Kit::margin(Kit::hbox(8), 5));
    chip_row->set_full_rect();
    // The row lies over the chip, so it and everything inside it ignore the mouse; an element that
    // did not would take the press from the button beneath.
    chip_row->set_mouse_filter(ui::MouseFilter::Ignore);
    auto* chip_box = static_cast<ui::HBox*>(chip_row->child(0));
    chip_box->set_mouse_filter(ui::MouseFilter::Ignore);
    auto* ring = chip_box->add<ui::Control>();
    ring->set_min_size({40, 40});
    ring->set_mouse_filter(ui::MouseFilter::Ignore);
    ring->on_draw = [this, ring](ui::Canvas& c) { draw_level_ring(c, ring->size()); };
    level_ring_ = ring;
    auto* lines = Kit::put(chip_box, Kit::vbox(0));
    lines->set_mouse_filter(ui::MouseFilter::Ignore);
    lines->size_flags_v = ui::SIZE_SHRINK_CENTER;
    name_label_ = Kit::put(lines, Kit::label("Guest", 16));
    rank_label_ = Kit::put(lines, Kit::label("", 12, Kit::DIM));
    name_label_->set_mouse_filter(ui::MouseFilter::Ignore);
    rank_label_->set_mouse_filter(ui::MouseFilter::Ignore);

    tokens_label_ = Kit::put(row, Kit::label("", 22, Kit::ACCENT));
    tokens_label_->size_flags_v = ui::SIZE_SHRINK_CENTER;
    auto* plus = Kit::put(row, Kit::button("+", [this] { open("shop", {{"tab", "tokens"}}); }, Kit::ACCENT, true,
                                           {40, 40}));
    plus->size_flags_v = ui::SIZE_SHRINK_CENTER;
}

void MainMenu::build_footer(ui::Control* column) {
    auto* bar = Kit::put(column, Kit::margin(Kit::hbox(10), 8));
    bar->set_margins(18, 4, 18, 8);
    auto* row = static_cast<ui::HBox*>(bar->child(0));
    // A new tip at each opening; the menu is no part of the simulation, so the clock may pick it.
    Pcg32 rng(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto* tip = Kit::put(row, Kit::label(std::string(TIPS[rng.below(TIPS.size())]), 13, Kit::DIM));
    tip->size_flags_v = ui::SIZE_SHRINK_CENTER;
    Kit::put(row, std::make_unique<ui::Spacer>(glm::vec2(0, 0), true));
    auto* version = Kit::put(row, Kit::label("v1.2  -  Season 2", 13, Kit::DIM));
    version->size_flags_v = ui::SIZE_SHRINK_CENTER;
    // The setting is read at each call, so the same function gives the first caption and the new
    // one after a toggle. A value that is not a boolean counts as windowed. The button's callback
    // keeps a copy, since it outlives this method.
    const auto fullscreen_text = [] {
        const Record on = Save::get().setting("fullscreen");
        return on.is_boolean() && on.get<bool>() ? "Exit fullscreen" : "Fullscreen (F11)";
    };
    auto* fs = Kit::put(row, Kit::button(fullscreen_text(), [this, fullscreen_text] {
                            Game::get().toggle_fullscreen();
                            if (ui::Button* b = fullscreen_button_.get()) b->text = fullscreen_text();
                        }, Kit::ACCENT, false, {150, 32}));
    fs->set_font_size(14);
    fullscreen_button_ = fs;
    // In a browser the program has no window of its own to close, so there is no Quit button.
    if (!os::platform().browser) {
        auto* quit = Kit::put(row, Kit::button("Quit", [this] { tree()->quit(0); }, Kit::ACCENT, false, {80, 32}));
        quit->set_font_size(14);
    }
}

void MainMenu::refresh_header() {
    const Progress::LevelInfo info = Progress::level_info(rec_int(Save::get().data["progress"], "xp"));
    if (ui::Label* l = name_label_.get())
        l->text = menu_account::display_name() + (menu_account::is_admin() ? "  [ADMIN]" : "");
    if (ui::Label* l = rank_label_.get()) {
        if (menu_account::signed_in()) {
            const long long rp = rec_int(Save::get().data["ranked"], "rp");
            l->text = SoccerDb::rank_name(rp) + "  -  LV " + std::to_string(info.level);
            l->set_color("font_color", SoccerDb::rank_color(rp));
        } else {
            l->text = "Click to sign in  -  LV " + std::to_string(info.level);
            // The colour must be set back here, or the label would keep the rank colour from
            // before a sign-out.
            l->set_color("font_color", Kit::DIM);
        }
    }
    if (ui::Label* l = tokens_label_.get()) l->text = "◆ " + Kit::token_text(Save::get().tokens());
}

void MainMenu::draw_level_ring(ui::Canvas& c, glm::vec2 size) const {
    const Progress::LevelInfo info = Progress::level_info(rec_int(Save::get().data["progress"], "xp"));
    const glm::vec2 m = size * 0.5f;
    // For the 40 x 40 ring, m is 20 and r is 18. The outline runs at radius 15.5 and is 3 thick,
    // so it covers 14 to 17 and stays inside the dark disc.
    const float r = std::min(m.x, m.y) - 2.0f;
    c.circle(m, r, rgb_hex(0x0a0e1c));
    c.circle_outline(m, r - 2.5f, Color(1, 1, 1, 0.12f), 3.0f);
    // The arc starts at the top (-PI / 2) and runs clockwise, since y grows downwards: a fraction
    // of 0.25 ends at angle 0, on the right. At zero progress nothing is drawn over the track.
    if (info.frac > 0.0)
        c.arc(m, r - 2.5f, -PI / 2, -PI / 2 + 2 * PI * static_cast<float>(info.frac), Kit::ACCENT2, 3.0f);
    const ui::FontMetrics fm = c.metrics(15);
    // Text is placed by its baseline, so half of ascent minus descent moves it down to centre the
    // digits. With an ascent of 14 and a descent of 4 the shift is 5, less 1.
    c.text({m.x, m.y + (fm.ascent - fm.descent) * 0.5f - 1}, std::to_string(info.level), 15, Kit::TEXT,
           ui::HAlign::Center);
}

void MainMenu::clear_content() {
    ui::Control* content = content_.get();
    if (!content) return;
    // queue_free only marks a child for later, so the indices hold during the loop and a button on
    // the old page can call this from its own callback. Until the child goes it would still show
    // beneath the new page, hence the hide().
    for (std::size_t i = 0; i < content->child_count(); ++i) {
        Node* child = content->child(i);
        if (auto* c = dynamic_cast<ui::Control*>(child)) c->hide();
        child->queue_free();
    }
    stage_.reset();
}

void MainMenu::show_page(const std::string& page) {
    // A name outside PAGES falls back to the play page, so page_ always names a known page.
    page_ = std::find(PAGES.begin(), PAGES.end(), page) != PAGES.end() ? page : "play";
    for (auto& [id, button] : page_buttons_)
        if (ui::Button* b = button.get()) Kit::style_button(b, Kit::ACCENT, id == page_);
    clear_content();
    ui::Control* content = content_.get();
    if (!content) return;
    std::unique_ptr<ui::Control> built;
    if (page_ == "quests") built = build_quests_page();
    else if (page_ == "season") built = build_season_page();
    else if (page_ == "settings") built = build_settings_page();
    else if (page_ == "controls") built = build_controls_page();
    else built = build_play_page();
    built->set_full_rect();
    Kit::put(content, std::move(built));
    // Has to come last: style_button has just reset the page buttons to font size 20 and its own
    // margins, and the new page may have brought a right column to show or hide.
    adapt();
}

void MainMenu::adapt() {
    const float width = size().x;
    const bool narrow = width < NARROW_WIDTH;
    if (ui::Label* l = logo_.get()) l->set_font_size(narrow ? 20 : 28);
    for (const Weak<ui::Button>& w : nav_buttons_)
        if (ui::Button* b = w.get()) {
            b->set_font_size(narrow ? 14 : 18);
            b->set_min_size({0, 44});
            // Narrow rows keep the buttons' sides tight so the whole bar fits.
            for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"}) {
                // The current style is read, changed only in its margins and set again, so the
                // fill that marks the current page survives. Sideways the margin is 7 when narrow
                // and 10 otherwise; up and down it stays 10.
                ui::StyleBox style = b->style(state);
                style.set_margin(narrow ? 7 : 10, 10);
                b->set_style(state, style);
            }
        }
    // Tested apart from the narrow layout, with a threshold of its own; on a page without a right
    // column the reference is empty and nothing happens.
    if (ui::Control* c = right_column_.get()) c->set_visible(width >= RIGHT_COLUMN_WIDTH);
}

void MainMenu::process(double dt) {
    t_ += dt;
    if (ui::Button* b = play_button_.get()) {
        // The sine is mapped to 0..1, so k swings between 1 and 1.072 about every two seconds (2
        // PI / 3.2). The clamp below stops a bright channel from passing 1: 0.98 times 1.072 would
        // be 1.05.
        const float k = 1.0f + 0.072f * (0.5f + 0.5f * std::sin(3.2f * static_cast<float>(t_)));
        const Color c{std::min(1.0f, play_color_.r * k), std::min(1.0f, play_color_.g * k),
                      std::min(1.0f, play_color_.b * k), 1.0f};
        // Only the normal style pulses; the hover and pressed looks hold still.
        b->set_style("normal", Kit::box(c, 10, Color(1, 1, 1, 0.08f), 1, 10));
    }
    step_news(dt);
    friends_poll_ -= dt;
    if (friends_poll_ <= 0.0) {
        // The timer is set to the full interval, not increased by it, so one very long frame leads
        // to a single poll instead of a burst.
        friends_poll_ = FRIENDS_POLL_SECONDS;
        poll_friends();
    }
}

void MainMenu::draw_backdrop(ui::Canvas& c, const void* owner) const {
    const glm::vec2 s = size();
    const ModeInfo* mode = find_mode(Game::get().mode);
    // An unknown mode borrows the colour of "br". That entry is used without a check, so the mode
    // table must keep it.
    const Color tint = Color::from_hex((mode ? mode : find_mode("br"))->color);
    c.polygon({{0, 0}, {s.x * 0.62f, 0}, {0, s.y * 0.7f}}, tint.with_alpha(0.05f));
    c.polygon({{s.x, s.y * 0.35f}, {s.x, s.y}, {s.x * 0.45f, s.y}}, ACCENT_BLUE.with_alpha(0.05f));
    c.begin_part(owner, 2);  // the arcs and dots move; the tints above hold still
    const glm::vec2 centre{s.x * 0.5f, s.y * 0.62f};
    const float radii[] = {0.42f, 0.54f, 0.66f}, widths[] = {10, 16, 22}, alphas[] = {0.07f, 0.055f, 0.04f};
    for (int k = 0; k < 3; ++k) {
        // Each arc spans 2.2 radians. They start 2.1 radians apart and turn at 0.08, 0.11 and 0.14
        // radians a second, so they slowly drift out of step.
        const float a0 = static_cast<float>(t_) * (0.08f + 0.03f * k) + 2.1f * k;
        c.arc(centre, radii[k] * s.y, a0, a0 + 2.2f, VIOLET.with_alpha(alphas[k]), widths[k]);
    }
    const float t = static_cast<float>(t_);
    for (const Dot& d : dots()) {
        // fmod keeps the sign of its input, so 1 is added and the remainder taken again to wrap
        // negative positions. A dot at 0.1 moving at -0.01 stands at -0.2 after 30 seconds, which
        // becomes 0.8, so it comes back in from the far side.
        const float x = std::fmod(std::fmod(d.x + d.vx * t, 1.0f) + 1.0f, 1.0f);
        const float y = std::fmod(std::fmod(d.y + d.vy * t, 1.0f) + 1.0f, 1.0f);
        c.circle({x * s.x, y * s.y}, d.r, Color(1, 1, 1, 0.22f));
    }
}

void MainMenu::toast(const std::string& text, Color color) {
    Kit::toast(this, text, color);
}

void MainMenu::open(const std::string& screen, const Record& args) {
    const SceneEntry* entry = find_scene(screen);
    // A screen can be listed without a maker, so both are checked before leaving the menu.
    if (entry && entry->make) {
        Game::get().go_to(screen, args);
        return;
    }
    Kit::play("ui_error", -6.0f);
    toast(std::string(screen_title(screen)) + " opens in a coming update.", Kit::DIM);
}

void MainMenu::gift_notice(const Record& gift) {
    const std::string text = reply_text(gift, "text");
    // A gift without text is passed over silently: no sound, no toast, no refresh.
    if (text.empty()) return;
    Kit::play("purchase");
    toast(text, Kit::GOOD);
    refresh_header();
}

void MainMenu::ban_notice(const std::string& message) {
    // Line breaks go before the cut, so REPLY_TEXT_MAX applies to the line as shown, and the empty
    // test below sees the final text.
    const std::string text = cut_text(one_line(message), REPLY_TEXT_MAX);
    if (text.empty()) return;
    Kit::play("error");
    toast(text, Kit::BAD);
    refresh_header();
}

}  // namespace zd::game
