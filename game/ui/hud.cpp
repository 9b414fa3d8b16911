/*
 * Runs the HUD's frame in two halves. process works out the window's size and calls update, which
 * looks for the player, ages the notices, refills state_ from the match, then reads the keys and
 * sets the maps and vignettes from it; draw later passes state_ and the notices to draw_hud.
 * Between frames the Fx signals put banners, feed lines, hits and flashes into the notices. state_
 * is in window pixels while child controls are laid out in interface units, so a factor `cs`
 * converts between the two.
 */
#include "game/ui/hud.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/render/camera3d.h"
#include "engine/ui/gui.h"
#include "game/actors/fighter.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/ui/hud_draw.h"
#include "game/ui/hud_gather.h"
#include "game/ui/hud_pen.h"
#include "game/ui/hud_vignette.h"
#include "game/ui/kit.h"
#include "game/ui/mini_map.h"
#include "game/world/match.h"

namespace zd::game {

const std::array<std::pair<std::string_view, Color>, 8> Hud::CLASS_COLORS = {{
    {"Healing", rgb_hex(0x6ddc8d)},
    {"Damage", rgb_hex(0xff5d5d)},
    {"Mobility", rgb_hex(0x4aa8ff)},
    {"Defense", rgb_hex(0xb8c2d0)},
    {"Chaos", rgb_hex(0xff4fa3)},
    {"Loot", rgb_hex(0xffd24a)},
    {"World", rgb_hex(0xc8a06a)},
    {"Vision", rgb_hex(0xb871ff)},
}};

// The name must match exactly: "Loot" is yellow, "loot" is white.
Color Hud::class_color(std::string_view cls) {
    for (const auto& [name, color] : CLASS_COLORS)
        if (name == cls) return color;
    return Color(1, 1, 1, 1);
}

// Runs in a straight line below 40 %: a ratio of 0.2 gives (0.4 - 0.2) / 0.4 = 0.5.
double low_health(double hp, double max_hp) {
    return std::clamp((0.4 - hud_ratio(hp, max_hp)) / 0.4, 0.0, 1.0);
}

// At low = 1 the pulse swings between 0.3 and 0.8, and a big hit on top can reach 1.3, hence the
// clamp. At low = 0 there is no pulse, so a big hit alone shows 0.5.
double red_vignette_opacity(double low, double pulse_phase, bool big_hit) {
    const double v = low * (0.55 + 0.25 * std::sin(pulse_phase)) + (big_hit ? 0.5 : 0.0);
    return std::clamp(v, 0.0, 1.0);
}

Hud::Hud() : ui::Control() {
    set_name("Hud");
    set_process(true);
    set_full_rect();
    // The HUD covers the whole window; if it took the mouse, it would keep clicks from what lies
    // beneath.
    set_mouse_filter(ui::MouseFilter::Ignore);
}

void Hud::enter_tree() {
    ui::Control::enter_tree();
    if (minimap_) return;
    connect_signals();
    minimap_ = add<MiniMap>();
    minimap_->span = MINIMAP_SPAN;
    // Both maps point at the member that update refills in place, so the pointer is set once and
    // holds as long as the HUD does.
    minimap_->state = &state_;
    bigmap_ = add<MiniMap>();
    bigmap_->span = BIGMAP_SPAN;
    bigmap_->follow_player = false;
    bigmap_->show_names = true;
    bigmap_->state = &state_;
    bigmap_->hide();
    vig_red_ = add<HudVignette>(Color(1, 0.05f, 0.05f));
    vig_purple_ = add<HudVignette>(Color(0.65f, 0.2f, 1.0f));
}

void Hud::exit_tree() {
    // The connected lambdas capture `this`, so each signal joined in connect_signals must be left
    // here; one added there needs its line here. Fx may already be gone, hence the test.
    if (Fx* fx = Fx::ptr()) {
        fx->banner.disconnect_all(this);
        fx->kill_feed.disconnect_all(this);
        fx->hit_confirmed.disconnect_all(this);
        fx->player_hurt.disconnect_all(this);
        fx->screen_flash.disconnect_all(this);
    }
    ui::Control::exit_tree();
}

void Hud::connect_signals() {
    Fx* fx = Fx::ptr();
    if (!fx) return;
    fx->banner.connect(this, [this](const std::string& title, const std::string& sub, const Color& c) {
        notices_.banner(plain_text(title, 80), plain_text(sub, 160), c);
    });
    fx->kill_feed.connect(
        this, [this](const std::string& text, const Color& c) { notices_.feed(plain_text(text, 80), c); });
    fx->hit_confirmed.connect(this, [this](bool killed, bool head, double) { notices_.hit(killed, head); });
    fx->player_hurt.connect(this, [this](const glm::vec3& from, double) {
        if (!player_ || !Camera3D::current()) return;
        // Stores the offset from the player to the source, not a position: a hit from (10, 0, 0)
        // on a player at (4, 0, 0) gives (6, 0, 0).
        notices_.hurt(from - player_->global_position());
    });
    fx->screen_flash.connect(
        this, [this](const Color& c, double alpha, double duration) { notices_.flash(c, alpha, duration); });
}

// Connects at most once, since a second connection would pop the slot twice per change. The slot
// is read when the signal fires, so it is the newly selected one.
void Hud::connect_player() {
    if (connected_player_ || !player_) return;
    connected_player_ = true;
    player_->hotbar_changed.connect(this, [this] {
        if (player_) notices_.pop_slot(player_->selected);
    });
}

void Hud::on_tech_added(const HudTech& tech) {
    techs_.push_back(tech);
    notices_.tech_added();
    // Only the banner needs Fx; the list row and the notice above are added without it.
    if (Fx* fx = Fx::ptr())
        fx->show_banner(fmt::format("NEW TECH: {}", Kit::caps(tech.name)),
                        fmt::format("{}  -  {}  -  {}", Db::rarity_name(tech.rarity), tech.cls, tech.desc),
                        class_color(tech.cls));
}

ui::Rect Hud::hotbar_rect(int slot) const {
    // Uses the same geometry as draw_combat, so the touched box and the drawn slot agree. It is
    // the plain box, without the growth of a selected slot. Slots outside 0..6 are clamped: -1
    // gives the first, 9 the last.
    return hotbar_geometry(state_.w, state_.h, state_.s, state_.touch).rect(std::clamp(slot, 0, 6));
}

void Hud::process(double dt) {
    // What the HUD gathers is only ever drawn: a headless match or a server skips it.
    if (tree() && !tree()->drawn()) return;
    const ui::Gui* gui = ui::Gui::current();
    const float cs = gui ? gui->content_scale() : 1.0f;
    // The viewport is in interface units: 960 × 540 at scale 2 is a window of 1920 × 1080.
    const glm::vec2 win = gui ? gui->viewport_size() * cs : glm::vec2(1280, 720);
    update(dt, win.x, win.y);
}

void Hud::update(double dt, float w, float h) {
    // Window pixels per interface unit, taken from the HUD's own width: 1920 over 960 gives 2.
    // Before the first layout the width is 0, and 1 stands in to avoid dividing by it.
    const float cs = w > 0.0f && size().x > 0.0f ? w / size().x : 1.0f;
    if (!player_ && mt) {
        player_ = hud_player(*mt);
        connect_player();
    }
    notices_.tick(dt);
    HudGatherInput in;
    in.match = mt;
    in.player = player_;
    in.camera = Camera3D::current();
    in.w = w;
    in.h = h;
    if (tree()) {
        in.sim_time = tree()->sim_time();
        in.now = tree()->real_time();
    }
    in.techs = &techs_;
    // Everything below reads state_, so this has to come first.
    gather_hud_state(in, state_);

    input::Actions& actions = input::Actions::get();
    // The map flips once per press and keeps its state over frames; the scoreboard shows only
    // while its key is held.
    if (actions.has_action("map") && actions.just_pressed("map") && !state_.loading) map_open_ = !map_open_;
    state_.scoreboard_open = actions.has_action("scoreboard") && actions.pressed("scoreboard");

    place_maps(cs);
    update_vignettes(dt);
    if (player_ && !player_->alive && !death_panel_ && !state_.ctf) make_death_panel();
}

void Hud::place_maps(float cs) {
    const float s = state_.s, w = state_.w, h = state_.h;
    const float mini = MINIMAP_SIZE * s;
    // Worked out in window pixels, then divided by cs. For w = 1920, s = 1 and cs = 2 the left
    // edge is 1920 - 190 - 16 = 1714, which becomes 857, and the side 95.
    minimap_->set_rect(glm::vec2(w - mini - 16.0f, 78.0f * s) / cs, glm::vec2(mini) / cs);
    bigmap_->set_visible(map_open_);
    const float side = big_map_side(w, h);
    bigmap_->set_rect(glm::vec2((w - side) * 0.5f, (h - side) * 0.5f) / cs, glm::vec2(side) / cs);
}

void Hud::update_vignettes(double dt) {
    double low = 0.0;
    // Without a living player the health counts as unchanged, so no hit is seen.
    double hp = last_hp_;
    if (player_ && player_->alive) {
        hp = player_->hp;
        low = low_health(player_->hp, player_->max_hp);
        // Adds up the phase instead of multiplying time by the rate, so the wave does not jump
        // when the rate moves between 3 and 6 radians a second.
        low_hp_pulse_ += dt * (3.0 + 3.0 * low);
    }
    // Compares with the previous update and holds for that one frame, as last_hp_ follows at once.
    // 100 to 85 is not a big hit, 100 to 84 is.
    const bool big_hit = last_hp_ - hp > 15.0;
    last_hp_ = hp;
    float red = static_cast<float>(
        player_ && player_->alive ? red_vignette_opacity(low, low_hp_pulse_, big_hit) : 0.0);
    const float target = state_.in_storm ? 0.65f : 0.0f;
    // An exponential ease that covers the same share of the way at any frame rate: 0.1 s closes 33
    // % of the gap, in one step or in two of 0.05 s.
    float purple = vig_purple_->opacity() +
                   (target - vig_purple_->opacity()) * static_cast<float>(1.0 - std::exp(-4.0 * dt));
    if (state_.replay || state_.loading) red = purple = 0.0f;
    vig_red_->set_opacity(red);
    vig_purple_->set_opacity(purple);
}

// Called once, as update tests death_panel_ first. The numbers are formatted here and do not
// change afterwards.
void Hud::make_death_panel() {
    auto panel = Kit::panel(Color(0.05f, 0.07f, 0.14f, 0.92f), 14, 16);
    // Pinned to the middle of the bottom edge, 60 units up, and growing sideways and upwards, so
    // the panel fits its content without a fixed size.
    panel->set_anchors(0.5f, 1.0f, 0.5f, 1.0f);
    panel->set_offsets(0, -60, 0, -60);
    panel->grow_h = ui::Grow::Both;
    panel->grow_v = ui::Grow::Begin;
    auto box = Kit::vbox(8);
    const int place = std::max(1, state_.place);
    box->add_child(Kit::label(fmt::format("ELIMINATED  -  #{}", place), 30, Kit::BAD, ui::HAlign::Center));
    box->add_child(Kit::label(fmt::format("Eliminations: {}    Damage: {}", state_.player.kills,
                                          static_cast<long long>(state_.player.damage)),
                              18, Kit::TEXT, ui::HAlign::Center));
    auto row = Kit::hbox(10);
    row->size_flags_h = ui::SIZE_SHRINK_CENTER;
    row->add_child(Kit::button("Watch killcam",
                               [this] {
                                   // Tested at the click, not when the button is made, because
                                   // calling an empty std::function throws.
                                   if (watch_killcam) watch_killcam();
                               },
                               Kit::BAD, false, {170, 44}));
    row->add_child(Kit::button("Leave match & claim rewards",
                               [this] {
                                   if (leave_match) leave_match();
                               },
                               Kit::ACCENT, true, {280, 44}));
    box->add_child(std::move(row));
    box->add_child(Kit::label("Spectating the fight...", 14, Kit::DIM, ui::HAlign::Center));
    panel->add_child(std::move(box));
    death_panel_ = Kit::put(this, std::move(panel));
}

void Hud::draw(ui::Canvas& canvas) {
    const float cs = canvas.scale();
    // Undoes the canvas scale so that draw_hud can work in window pixels: at scale 2, pixel 1000
    // lands on unit 500. The pop below must match it.
    canvas.push_transform({0, 0}, 1.0f / cs);
    HudPen pen(canvas, state_.s);
    draw_hud(pen, state_, notices_);
    canvas.pop_transform();
}

}  // namespace zd::game
