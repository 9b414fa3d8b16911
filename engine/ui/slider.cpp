/*
 * Turns pointer positions and left or right steps into a value, with set_value() as the common
 * gate that clamps, snaps and reports changes. A left press starts a drag that lasts until release
 * or pointer_cancelled().
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace zd::ui {
namespace {
constexpr float GRAB_R = 9.0f;
}

// value_ starts at lo so that set_value() has something to compare with, and lo remains if v is
// not finite.
Slider::Slider(double lo, double hi, double st, double v) : min(lo), max(hi), step(st), value_(lo) {
    focus_mode = FocusMode::All;
    set_value(v);
}

void Slider::set_value(double v) {
    if (!std::isfinite(v)) return;
    const double lo = std::min(min, max), hi = std::max(min, max);
    v = std::clamp(v, lo, hi);
    // Steps count from the lower bound, and the second clamp catches rounding past the end: in
    // 0..10 with step 4, 9 becomes 8, while 10 rounds to 12 and is cut to 10.
    if (step > 0.0) v = std::clamp(lo + std::round((v - lo) / step) * step, lo, hi);
    if (v == value_) return;
    value_ = v;
    value_changed.emit(v);
}

// The knob's centre travels between points GRAB_R inside each end: at width 118 the travel is 100,
// so local x 59 gives the middle. The lower limit of 1 avoids dividing by zero.
void Slider::set_from_pointer(float x) {
    const float w = std::max(1.0f, size().x - 2 * GRAB_R);
    const double t = std::clamp((to_local({x, 0}).x - GRAB_R) / w, 0.0f, 1.0f);
    set_value(min + (max - min) * t);
}

bool Slider::gui_input(const InputEvent& ev) {
    if (disabled) return ev.type == InputEvent::Type::MouseButton;
    if (ev.type == InputEvent::Type::MouseButton && ev.button == MOUSE_LEFT) {
        dragging_ = ev.pressed;
        if (ev.pressed) {
            grab_focus();
            set_from_pointer(ev.pos.x);
        }
        return true;
    }
    if (ev.type == InputEvent::Type::MouseMove && dragging_) {
        set_from_pointer(ev.pos.x);
        return true;
    }
    return false;
}

bool Slider::navigate_input(Dir d) {
    if (disabled || (d != Dir::Left && d != Dir::Right)) return false;
    // Without a step, a press moves a twentieth of the range, 0.05 for 0..1. The input counts as
    // handled even at the end of the range.
    const double s = step > 0.0 ? step : (max - min) / 20.0;
    set_value(value_ + (d == Dir::Right ? s : -s));
    return true;
}

void Slider::draw(Canvas& canvas) {
    const glm::vec2 s = size();
    const float cy = std::round(s.y * 0.5f);
    const float span = max - min;
    const float t = span != 0.0 ? static_cast<float>((value_ - min) / span) : 0.0f;
    const float x0 = GRAB_R, x1 = s.x - GRAB_R, gx = x0 + (x1 - x0) * t;
    StyleBox track;
    track.bg = {1, 1, 1, 0.12f};
    track.set_radius(3);
    canvas.style_box({{x0 - 3, cy - 3}, {x1 - x0 + 6, 6}}, track);
    StyleBox fill = track;
    fill.bg = disabled ? Color(0.4f, 0.42f, 0.5f, 1) : color_of("accent_color");
    // The fill runs 3 pixels past the knob's centre, where the knob covers its rounded end.
    canvas.style_box({{x0 - 3, cy - 3}, {gx - x0 + 6, 6}}, fill);
    canvas.circle({gx, cy}, GRAB_R, disabled ? Color(0.6f, 0.62f, 0.7f, 1) : Color(1, 1, 1, 1));
    if (has_focus()) canvas.circle_outline({gx, cy}, GRAB_R + 3, {1, 1, 1, 0.5f}, 2);
}

}  // namespace zd::ui
