#include "game/ui/hud_vignette.h"

#include <algorithm>
#include <cmath>

namespace zd::game {

HudVignette::HudVignette(Color color) : color(color) {
    set_mouse_filter(ui::MouseFilter::Ignore);
    set_full_rect();
    set_opacity(0.0f);
}

void HudVignette::draw(ui::Canvas& canvas) {
    const glm::vec2 half = size() * 0.5f;
    if (!(half.x > 0.0f) || !(half.y > 0.0f)) return;
    const Color clear = color.with_alpha(0.0f), rim = color.with_alpha(RIM_ALPHA);
    // In the unit square of the image: the circle of radius 1 touches its edges. The segments
    // meet at the square's corners (SEGMENTS is a multiple of 8), so the strips between the
    // circle and the square's edge cover the corners.
    auto at = [&](glm::vec2 unit) { return half + unit * half; };
    auto edge = [](glm::vec2 d) { return d / std::max(std::abs(d.x), std::abs(d.y)); };
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / SEGMENTS;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / SEGMENTS;
        const glm::vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        const glm::vec2 in0 = at(d0 * INNER), in1 = at(d1 * INNER), out0 = at(d0), out1 = at(d1);
        canvas.shaded_triangle(in0, out0, out1, clear, rim, rim);
        canvas.shaded_triangle(in0, out1, in1, clear, rim, clear);
        const glm::vec2 sq0 = at(edge(d0)), sq1 = at(edge(d1));
        canvas.shaded_triangle(out0, sq0, sq1, rim, rim, rim);
        canvas.shaded_triangle(out0, sq1, out1, rim, rim, rim);
    }
}

}  // namespace zd::game
