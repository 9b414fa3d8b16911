/*
 * Builds widgets in the theme's style and sends interface sounds through one shared hook. A
 * builder returns a unique_ptr, so the caller owns the element until put() moves it under a
 * parent, while style_button works on a button that already exists. toast() goes further and
 * places, animates and removes its own panel.
 */
#include "game/ui/kit.h"

#include <cstdlib>

#include "engine/core/tween.h"
#include "engine/core/utf8.h"

namespace zd::game {
namespace {

constexpr Color FILLED_TEXT = rgb_hex(0x1a1200);
constexpr const char* HOVER_MARK = "kit_hover_sound";  // a button whose hover already sounds

// A function-local static is created on first use, so the hook can be set or read without regard
// to the order in which files initialise their globals.
Kit::SoundHook& sound_hook() {
    static Kit::SoundHook hook;
    return hook;
}

}  // namespace

void Kit::set_sound_hook(SoundHook hook) {
    sound_hook() = std::move(hook);
}

void Kit::play(std::string_view name, float db) {
    // Calling an empty std::function throws, so sounds are dropped until a hook is set.
    if (sound_hook()) sound_hook()(name, db);
}

ui::StyleBox Kit::box(Color bg, float radius, Color border, float border_width, float content_margin) {
    ui::StyleBox s;
    s.bg = bg;
    s.set_radius(radius);
    s.set_border(border_width, border);
    // A margin of zero leaves the StyleBox's own default in place instead of overwriting it.
    if (content_margin > 0) s.set_margin(content_margin);
    return s;
}

std::unique_ptr<ui::PanelContainer> Kit::panel(Color bg, float radius, float content_margin, Color border) {
    auto p = std::make_unique<ui::PanelContainer>();
    p->set_style("panel", box(bg, radius, border, 1, content_margin));
    return p;
}

std::unique_ptr<ui::Label> Kit::label(const std::string& text, int font_size, Color color, ui::HAlign align) {
    auto l = std::make_unique<ui::Label>(text);
    l->set_font_size(font_size);
    l->set_color("font_color", color);
    l->align = align;
    return l;
}

void Kit::style_button(ui::Button* b, Color accent, bool filled) {
    if (!b) return;
    // The accent counts only for a filled button; an unfilled one takes the panel colour and light
    // text.
    const Color base = filled ? accent : PANEL_LIGHT;
    const Color text = filled ? FILLED_TEXT : TEXT;
    b->set_style("normal", box(base, 10, Color(1, 1, 1, 0.08f), 1, 10));
    b->set_style("hover", box(base.lightened(0.15f), 10, Color(1, 1, 1, 0.25f), 1, 10));
    b->set_style("pressed", box(base.darkened(0.15f), 10, Color(1, 1, 1, 0.2f), 1, 10));
    b->set_style("disabled", box(Color(0.2f, 0.22f, 0.3f), 10, CLEAR, 0, 10));
    b->set_style("focus", box(CLEAR, 10, Color(1, 1, 1, 0.5f), 2, 10));
    b->set_color("font_color", text);
    b->set_color("font_hover_color", text);
    b->set_color("font_pressed_color", text);
    b->set_color("font_disabled_color", DIM);
    b->set_font_size(20);
    b->focus_mode = ui::FocusMode::All;
    // A button may be styled many times, as the menu does with its page buttons at each page
    // change. The group marks it as connected, so one hover does not play several sounds.
    if (b->is_in_group(HOVER_MARK)) return;
    b->add_to_group(HOVER_MARK);
    b->mouse_entered.connect(b, [b] {
        if (!b->disabled) play("ui_hover", -14.0f);
    });
}

std::unique_ptr<ui::Button> Kit::button(const std::string& text, std::function<void()> callback, Color accent,
                                        bool filled, glm::vec2 min_size) {
    auto b = std::make_unique<ui::Button>(text);
    b->set_min_size(min_size);
    style_button(b.get(), accent, filled);
    // The click sounds before the callback runs, and an empty callback leaves a button that only
    // clicks.
    b->pressed.connect(b.get(), [cb = std::move(callback)] {
        play("ui_click");
        if (cb) cb();
    });
    return b;
}

std::unique_ptr<ui::Control> Kit::spacer(float height, float width) {
    return std::make_unique<ui::Spacer>(glm::vec2(width, height));
}

std::unique_ptr<ui::HBox> Kit::hbox(float separation) {
    return std::make_unique<ui::HBox>(separation);
}

std::unique_ptr<ui::VBox> Kit::vbox(float separation) {
    return std::make_unique<ui::VBox>(separation);
}

std::unique_ptr<ui::MarginContainer> Kit::margin(std::unique_ptr<ui::Control> child, float m) {
    auto c = std::make_unique<ui::MarginContainer>(m);
    if (child) c->add_child(std::move(child));
    return c;
}

std::string Kit::caps(std::string text) {
    return ascii_upper(std::move(text));
}

std::string Kit::_commas(long long n) {
    // Negating the lowest long long would overflow, so one is added before the sign change and put
    // back in unsigned arithmetic: -5 becomes 4, then 5.
    const std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one at i = 1
        // and i = 4, giving 1,234,567. The i > 0 test keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Kit::token_text(long long amount) {
    return _commas(amount) + " BT";
}

void Kit::toast(ui::Control* host, const std::string& text, Color color) {
    if (!host) return;
    auto p = std::make_unique<ui::PanelContainer>();
    p->set_style("panel", box(Color(0.05f, 0.07f, 0.14f, 0.95f), 10, color, 1, 12));
    auto* l = p->add<ui::Label>(text);
    l->set_font_size(20);
    l->set_color("font_color", color);
    l->align = ui::HAlign::Center;
    p->set_mouse_filter(ui::MouseFilter::Ignore);
    p->set_anchors(0.5f, 0, 0.5f, 0);
    p->set_offsets(0, 30, 0, 30);
    // Anchored to a point at the top centre, the panel widens equally to both sides as the text
    // gets longer.
    p->grow_h = ui::Grow::Both;
    p->set_opacity(0.0f);
    ui::PanelContainer* panel = put(host, std::move(p));
    // The panel can go before the tween ends, so both steps look it up through a weak reference.
    Weak<ui::Control> w(panel);
    const auto fade = [w](double a) {
        if (ui::Control* c = w.get()) c->set_opacity(static_cast<float>(a));
    };
    // The toast lasts 2.15 seconds: 0.15 fading in, 1.6 held, 0.4 fading out, then the panel is
    // freed.
    Tween::create(host)->value(fade, 0.0, 1.0, 0.15).interval(1.6).value(fade, 1.0, 0.0, 0.4).callback([w] {
        if (ui::Control* c = w.get()) c->queue_free();
    });
}

std::unique_ptr<ui::Control> Kit::backdrop() {
    auto r = std::make_unique<ui::ColorRect>();
    r->color = BG;
    r->set_full_rect();
    // The colour covers the whole parent, so it must let the mouse through.
    r->set_mouse_filter(ui::MouseFilter::Ignore);
    return r;
}

}  // namespace zd::game
