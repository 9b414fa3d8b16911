/*
 * Flips an on/off state on a press and draws it as a box beside the button text. A press goes
 * through set_checked, so toggled reports the new state before pressed reports the press itself.
 * Drawing lays the box, tick, text and focus style over the frame of the current button state.
 */
#include "engine/ui/check_button.h"

#include <cmath>

namespace zd::ui {

CheckButton::CheckButton(std::string t, bool on) : Button(std::move(t)), checked_(on) {
    align = HAlign::Left;
}

// The state is stored before toggled fires, so a handler that reads checked() gets the new value.
// The early return also keeps two buttons that mirror each other from calling back and forth
// forever.
void CheckButton::set_checked(bool on) {
    if (on == checked_) return;
    checked_ = on;
    toggled.emit(on);
}

void CheckButton::press() {
    if (disabled) return;
    set_checked(!checked_);
    pressed.emit();
}

StyleBox CheckButton::default_style(const std::string& name) const {
    StyleBox s = Button::default_style(name);
    if (name == "normal")
        s.bg = {0, 0, 0, 0};
    else if (name == "hover")
        s.bg = {1, 1, 1, 0.05f};
    else if (name == "pressed")
        s.bg = {1, 1, 1, 0.08f};
    else if (name == "disabled")
        s.bg = {0, 0, 0, 0};
    return s;
}

glm::vec2 CheckButton::content_min_size() const {
    const glm::vec2 m = Button::content_min_size();
    // The "normal" margins are used whatever the state, so hovering or pressing does not change
    // this height.
    const StyleBox s = style("normal");
    return {m.x + BOX + 8.0f, std::max(m.y, BOX + s.margin_v())};
}

void CheckButton::draw(Canvas& canvas) {
    const StyleBox s = state_style();
    const Rect r{{0, 0}, size()};
    canvas.style_box(r, s);
    const Rect inner =
        r.inset(s.margin(SIDE_LEFT), s.margin(SIDE_TOP), s.margin(SIDE_RIGHT), s.margin(SIDE_BOTTOM));
    // Rounding keeps the box on whole pixels: at a height of 33, 16.5 - 10 = 6.5 becomes 7.
    const Rect box{{inner.pos.x, std::round(r.size.y * 0.5f - BOX * 0.5f)}, {BOX, BOX}};
    StyleBox b;
    b.set_radius(4).set_border(1.5f, {1, 1, 1, disabled ? 0.2f : 0.45f});
    b.bg = checked_ ? color_of("accent_color") : Color(0, 0, 0, 0.25f);
    if (disabled) b.bg = b.bg.with_alpha(b.bg.a * 0.4f);
    canvas.style_box(box, b);
    if (checked_) {
        const glm::vec2 c = box.center();
        canvas.polyline({c + glm::vec2(-5, 0), c + glm::vec2(-1.5f, 4), c + glm::vec2(5.5f, -4.5f)},
                        Color(0.1f, 0.07f, 0, 1), 2.5f);
    }
    draw_text(canvas, {{box.end().x + 8.0f, inner.pos.y}, {inner.end().x - box.end().x - 8.0f, inner.size.y}},
              HAlign::Left);
    if (has_focus() && !disabled) canvas.style_box(r, style("focus"));
}

}  // namespace zd::ui
