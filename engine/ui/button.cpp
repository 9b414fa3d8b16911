/*
 * Derives a button's look, size and clicks from `disabled`, the pointer's position and
 * `pressing_`, which remembers a left press until its release. gui_input keeps that flag, and both
 * a completed click and accept_input end in press(), which emits the signal. Drawing asks state()
 * afresh, so style and text colour follow the flags without being stored. The two searches at the
 * end walk a node tree depth first, testing a node before its children.
 */
#include "engine/ui/button.h"

#include <cmath>

namespace zd::ui {

Button::Button() {
    focus_mode = FocusMode::All;
}

Button::Button(std::string t) : Button() {
    text = std::move(t);
}

void Button::press() {
    if (!disabled) pressed.emit();
}

// The order of the tests matters: disabled wins over the pointer, and a held button is Pressed
// just while hovered. Dragging off it shows Normal, and coming back shows Pressed again.
Button::State Button::state() const {
    if (disabled) return State::Disabled;
    if (pressing_ && is_hovered()) return State::Pressed;
    if (is_hovered()) return State::Hover;
    return State::Normal;
}

StyleBox Button::state_style() const {
    switch (state()) {
        case State::Disabled:
            return style("disabled");
        case State::Pressed:
            return style("pressed");
        case State::Hover:
            return style("hover");
        default:
            return style("normal");
    }
}

Color Button::text_color() const {
    switch (state()) {
        case State::Disabled:
            return color_of("font_disabled_color");
        case State::Pressed:
            return color_of("font_pressed_color");
        case State::Hover:
            return color_of("font_hover_color");
        default:
            return color_of("font_color");
    }
}

StyleBox Button::default_style(const std::string& name) const {
    StyleBox s;
    s.set_radius(4).set_margin(10, 6);
    if (name == "normal")
        s.bg = {0.18f, 0.22f, 0.32f, 1};
    else if (name == "hover")
        s.bg = {0.25f, 0.3f, 0.42f, 1};
    else if (name == "pressed")
        s.bg = {0.12f, 0.15f, 0.22f, 1};
    else if (name == "disabled")
        s.bg = {0.14f, 0.15f, 0.19f, 1};
    else if (name == "focus") {
        // A clear fill keeps the state style visible, since draw lays this box over it.
        s.bg = {0, 0, 0, 0};
        s.set_border(2, {1, 1, 1, 0.5f});
    }
    return s;
}

Color Button::default_color(const std::string& name) const {
    // Asks color_of rather than naming a colour, so both follow whatever "font_color" resolves to.
    if (name == "font_hover_color" || name == "font_pressed_color") return color_of("font_color");
    return Control::default_color(name);
}

glm::vec2 Button::content_min_size() const {
    Font& font = Font::default_font();
    // Measured with the normal style whatever the state, so hovering or pressing does not resize
    // the button. A text 41.3 wide counts as 42 plus margins.
    const StyleBox s = style("normal");
    const FontMetrics m = font.metrics(font_size());
    return {std::ceil(font.width(text, font_size())) + s.margin_h(),
            std::ceil(m.ascent + m.descent) + s.margin_v()};
}

bool Button::gui_input(const InputEvent& ev) {
    if (ev.type != InputEvent::Type::MouseButton || ev.button != MOUSE_LEFT) return false;
    // A disabled button still consumes left clicks, but does nothing with them.
    if (disabled) return true;
    if (ev.pressed) {
        pressing_ = true;
        if (focus_mode != FocusMode::None) grab_focus();
        button_down.emit();
        return true;
    }
    // The flag is cleared before press(), so handlers of `pressed` already see the button
    // released. A release elsewhere is consumed without firing.
    const bool was = pressing_;
    pressing_ = false;
    if (was && global_rect().contains(ev.pos)) press();
    return true;
}

bool Button::accept_input() {
    if (disabled) return false;
    press();
    return true;
}

void Button::draw_text(Canvas& canvas, const Rect& area, HAlign al) const {
    if (text.empty()) return;
    const int fs = font_size();
    const FontMetrics m = canvas.metrics(fs);
    // Centres ascent plus descent, then steps down to the baseline: height 20, ascent 12 and
    // descent 4 give 2 + 12 = 14.
    const float baseline = area.pos.y + std::round((area.size.y - (m.ascent + m.descent)) * 0.5f + m.ascent);
    const float x = al == HAlign::Left     ? area.pos.x
                    : al == HAlign::Center ? area.pos.x + area.size.x * 0.5f
                                           : area.end().x;
    canvas.text({x, baseline}, text, fs, text_color(), al);
}

void Button::draw(Canvas& canvas) {
    const StyleBox s = state_style();
    const Rect r{{0, 0}, size()};
    canvas.style_box(r, s);
    draw_text(canvas,
              r.inset(s.margin(SIDE_LEFT), s.margin(SIDE_TOP), s.margin(SIDE_RIGHT), s.margin(SIDE_BOTTOM)),
              align);
    if (has_focus() && !disabled) canvas.style_box(r, style("focus"));
}

Button* find_button_by_text(Node* root, const std::string& text) {
    if (!root) return nullptr;
    if (auto* b = dynamic_cast<Button*>(root);
        b && b->text == text && !b->disabled && b->is_visible_in_tree())
        return b;
    for (std::size_t i = 0; i < root->child_count(); ++i)
        if (Button* b = find_button_by_text(root->child(i), text)) return b;
    return nullptr;
}

Button* first_focusable_button(Node* root) {
    if (!root) return nullptr;
    if (auto* b = dynamic_cast<Button*>(root); b && b->can_take_focus()) return b;
    for (std::size_t i = 0; i < root->child_count(); ++i)
        if (Button* b = first_focusable_button(root->child(i))) return b;
    return nullptr;
}

}  // namespace zd::ui
