/*
 * Converts colours between float channels, hex text and hue, saturation and value. Text that is
 * not a colour gives an empty result in parse(), which from_hex() turns into the fallback.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zd {
namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
int channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha stays 1 when only six digits are given. "#ff8000" gives 1, 128/255 (about 0.502) and
    // 0.
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = hex_digit(text[2 * i]), lo = hex_digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(v[0], v[1], v[2], v[3]);
}

Color Color::from_hex(std::string_view text, Color fallback) { return parse(text).value_or(fallback); }
Color Color::from_hex(std::string_view text) { return from_hex(text, Color(1, 1, 1, 1)); }

std::string Color::to_hex() const {
    // Exactly the number sign, six digits and the closing zero; channel() clamps to 0..255, so no
    // channel needs a third digit.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", channel(r), channel(g), channel(b));
    return buf;
}

Hsv Color::to_hsv() const {
    const float cr = std::clamp(r, 0.0f, 1.0f), cg = std::clamp(g, 0.0f, 1.0f), cb = std::clamp(b, 0.0f, 1.0f);
    const float hi = std::max({cr, cg, cb}), lo = std::min({cr, cg, cb});
    const float d = hi - lo;
    Hsv out{0.0f, hi > 0.0f ? d / hi : 0.0f, hi};
    if (d <= 0.0f) return out;
    float h;
    if (hi == cr) h = (cg - cb) / d;
    else if (hi == cg) h = 2.0f + (cb - cr) / d;
    else h = 4.0f + (cr - cg) / d;
    // Six sectors make one turn. For (1, 0, 0.5) h is -0.5, then about -0.083, and wraps to 0.917.
    h /= 6.0f;
    out.h = h < 0.0f ? h + 1.0f : h;
    return out;
}

Color Color::from_hsv(const Hsv& hsv, float alpha) {
    float h = hsv.h - std::floor(hsv.h);
    // Subtracting the floor can round up to 1 for a tiny negative hue, and a NaN or infinite hue
    // gives NaN; both become 0, which keeps the sector within 0..5.
    if (!std::isfinite(h) || h >= 1.0f) h = 0.0f;
    const float s = std::clamp(hsv.s, 0.0f, 1.0f), v = std::clamp(hsv.v, 0.0f, 1.0f);
    const float sector = h * 6.0f;
    const int i = static_cast<int>(sector);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

}  // namespace zd
