/*
 * Draws one pickable card for a game mode and reports presses on it through callbacks, leaving the
 * change of selection to its owner. The constructor wires the button's signals: button_down
 * records whether the card was selected at that moment, and press() later hands the record to
 * on_choose. The mode's data is looked up by id on each draw, so for an id that find_mode does not
 * know nothing is painted.
 */
#include "game/ui/mode_card.h"

#include "engine/ui/gui.h"
#include "game/core/mode_info.h"
#include "game/ui/glyphs.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

std::string_view glyph_of(std::string_view mode) {
    constexpr std::pair<std::string_view, std::string_view> GLYPHS[] = {
        {"br", "pistol"}, {"tech", "evolution"}, {"ctf", "tracker"}, {"arena", "power_speed"}, {"practice", "backsniper"}};
    // A mode without an entry gets the "scan" symbol, so a new mode still draws.
    for (const auto& [id, glyph] : GLYPHS)
        if (id == mode) return glyph;
    return "scan";
}

}  // namespace

ModeCard::ModeCard(std::string mode) : mode_(std::move(mode)) {
    focus_mode = ui::FocusMode::All;
    set_min_size({0, 52});
    if (const ModeInfo* info = find_mode(mode_)) text = std::string(info->name);
    button_down.connect(this, [this] {
        pointer_press_ = true;
        down_selected_ = selected_;
    });
    mouse_entered.connect(this, [] { Kit::play("ui_hover", -14.0f); });
    focus_entered.connect(this, [this] {
        const ui::Gui* gui = ui::Gui::current();
        if (gui && gui->focus_by_navigation() && on_focus_by_navigation) on_focus_by_navigation(mode_);
    });
}

// The selection may change between pointer down and release, so a pointer press reports the
// recorded state. Without a preceding button_down the current state counts. Clearing
// pointer_press_ keeps an old record from leaking into the next press.
void ModeCard::press() {
    if (disabled) return;
    const bool was_selected = pointer_press_ ? down_selected_ : selected_;
    pointer_press_ = false;
    Kit::play("ui_click");
    if (on_choose) on_choose(mode_, was_selected);
}

void ModeCard::draw(ui::Canvas& c) {
    const ModeInfo* info = find_mode(mode_);
    if (!info) return;
    const Color col = Color::from_hex(info->color);
    const ui::Rect r{{0, 0}, size()};
    const bool hover = state() == State::Hover || state() == State::Pressed;
    c.style_box(r, Kit::box(hover ? Kit::PANEL_LIGHT.lightened(0.05f) : Kit::PANEL_LIGHT, 8));
    if (selected_) c.style_box(r, Kit::box(col.with_alpha(0.18f), 8, col, 2));
    c.rect({{0, 6}, {4, r.size.y - 12}}, col);
    const glm::vec2 disc{28, r.size.y * 0.5f};
    c.circle(disc, 15, col.with_alpha(0.22f));
    Glyphs::draw(c, glyph_of(mode_), disc, 9, col);
    const ui::FontMetrics nm = c.metrics(16);
    // Text is placed by its baseline: half of ascent minus descent below the middle centres the
    // line vertically.
    c.text({50, r.size.y * 0.5f + (nm.ascent - nm.descent) * 0.5f}, info->name, 16, Color(1, 1, 1, 1),
           ui::HAlign::Left, r.size.x - 56);
    if (has_focus()) c.style_box(r, Kit::box(Kit::CLEAR, 8, Color(1, 1, 1, 0.6f), 2));
}

}  // namespace zd::game
