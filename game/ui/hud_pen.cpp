/*
 * Free functions turn raw numbers and peer text into values fit for display, and the pen's methods
 * turn those into canvas calls. Each shape is laid down back to front, so shadows and backgrounds
 * come before what covers them.
 */
#include "game/ui/hud_pen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"

namespace zd::game {

float hud_scale(float window_height) {
    return std::clamp(window_height / 720.0f, 0.85f, 1.7f);
}

std::string hud_time(double seconds) {
    const double up = std::isfinite(seconds) ? std::ceil(seconds) : 0.0;
    // The clamp comes before the cast because a double too large for the integer has no defined
    // conversion. 59.2 rounds up to 60 and reads "1:00"; NaN and infinity read "0:00".
    const long long n = static_cast<long long>(std::clamp(up, 0.0, 3.6e6));
    return fmt::format("{}:{:02d}", n / 60, n % 60);
}

std::string plain_text(std::string_view text, std::size_t max_code_points) {
    std::vector<char32_t> cps = utf8_decode(text);
    if (cps.size() > max_code_points) cps.resize(max_code_points);
    // Replacement is one for one and follows the cut, so control characters count toward the
    // limit.
    for (char32_t& c : cps)
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) c = U' ';
    return utf8_encode(cps);
}

double hud_ratio(double value, double maximum) {
    if (!std::isfinite(value) || !std::isfinite(maximum)) return 0.0;
    return std::clamp(value / std::max(maximum, 1.0), 0.0, 1.0);
}

int HudPen::px(float size) const {
    return std::max(1, static_cast<int>(std::floor(size * s)));
}

float HudPen::text(glm::vec2 at, std::string_view t, float size, Color color, ui::HAlign align) {
    return text_px(at, t, px(size), color, align);
}

float HudPen::text_px(glm::vec2 at, std::string_view t, int size, Color color, ui::HAlign align) {
    // The shadow's alpha is scaled by the text's own, so a fading text takes its shadow along.
    canvas.text(at + glm::vec2(1.5f), t, size, Color(0, 0, 0, 0.75f * color.a), align);
    return canvas.text(at, t, size, color, align);
}

void HudPen::bar(const ui::Rect& r, double fraction, Color color, Color background) {
    canvas.rect(r, background);
    // std::clamp would let NaN through, hence the separate check; such a bar is drawn empty.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (f > 0.0) canvas.rect({r.pos, {r.size.x * static_cast<float>(f), r.size.y}}, color);
    canvas.rect_outline(r, Color(1, 1, 1, 0.18f), 1.0f);
}

void HudPen::ring(glm::vec2 center, float radius, double fraction, Color color, float width, int segments) {
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (f <= 0.0) return;
    constexpr float TOP = -1.5707963f;
    constexpr float TURN = 6.2831853f;
    // Segments shrink with the arc to keep its smoothness even: 32 at a quarter turn become 8, and
    // a sliver still gets one.
    const int n = std::max(1, static_cast<int>(std::ceil(segments * f)));
    canvas.arc(center, radius, TOP, TOP + TURN * static_cast<float>(f), color, width, n);
}

void HudPen::box(const ui::Rect& r, float alpha, Color fill) {
    canvas.rect(r, fill.with_alpha(alpha));
    canvas.rect_outline(r, Color(1, 1, 1, 0.1f), 1.0f);
}

}  // namespace zd::game
