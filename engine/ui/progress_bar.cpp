/*
 * Draws a background, a fill scaled by fraction() and an optional percentage, reading the public
 * range and value afresh on each draw, so changing them needs no setter call.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace zd::ui {

ProgressBar::ProgressBar(double lo, double hi, double v) : min(lo), max(hi), value(v) {
    set_mouse_filter(MouseFilter::Ignore);
}

float ProgressBar::fraction() const {
    // Written as a negation so that NaN bounds also give 0, along with empty or reversed ranges.
    // Otherwise 15 in 10..30 gives 0.25.
    if (!(max > min) || !std::isfinite(value)) return 0.0f;
    return static_cast<float>(std::clamp((value - min) / (max - min), 0.0, 1.0));
}

StyleBox ProgressBar::default_style(const std::string& name) const {
    StyleBox s;
    s.set_radius(4);
    s.bg = name == "fill" ? Color(1.0f, 0.69f, 0.18f, 1) : Color(0, 0, 0, 0.45f);
    return s;
}

void ProgressBar::draw(Canvas& canvas) {
    const Rect r{{0, 0}, size()};
    canvas.style_box(r, style("background"));
    const float f = fraction();
    if (f > 0.0f) {
        // A local copy, so capping the radii leaves the style itself alone. A fill 2 pixels wide
        // gets radii of at most 1.
        StyleBox fill = style("fill");
        // Keep the rounded ends from folding over a short fill.
        for (float& rad : fill.radius) rad = std::min(rad, r.size.x * f * 0.5f);
        canvas.style_box({r.pos, {r.size.x * f, r.size.y}}, fill);
    }
    if (show_percent) {
        const int fs = font_size();
        const FontMetrics m = canvas.metrics(fs);
        // Centres the line by its baseline: height 24, ascent 12 and descent 4 give 4 + 12 = 16.
        // The number is rounded, so 0.996 already reads 100%.
        canvas.text({r.size.x * 0.5f, std::round((r.size.y - m.ascent - m.descent) * 0.5f + m.ascent)},
                    std::to_string(static_cast<int>(std::round(f * 100))) + "%", fs, color_of("font_color"),
                    HAlign::Center);
    }
}

}  // namespace zd::ui
