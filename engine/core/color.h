#pragma once
// Linear RGBA colour with components usually in 0..1 (brighter than 1 is allowed for glow).
#include <optional>
#include <string>
#include <string_view>

namespace zd {

// Hue, saturation and value, each 0..1.
struct Hsv {
    float h = 0.0f, s = 0.0f, v = 0.0f;
};

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // "#rrggbb" or "#rrggbbaa" (the number sign optional); nothing when the text is no colour.
    static std::optional<Color> parse(std::string_view text);
    // Parses `text`, or gives `fallback` (opaque white by default) when it is no colour.
    static Color from_hex(std::string_view text, Color fallback);
    static Color from_hex(std::string_view text);
    // "#rrggbb" in lower case, without alpha.
    std::string to_hex() const;

    // Hue 0 for greys; components are clamped into 0..1 first.
    Hsv to_hsv() const;
    // The hue wraps into 0..1 (a positive modulo); saturation and value are clamped into 0..1.
    static Color from_hsv(const Hsv& hsv, float alpha = 1.0f);

    Color darkened(float f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
    Color lightened(float f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
    Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    // All four channels times k: over-bright values glow when blended additively.
    Color times(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color lerp(const Color& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace zd
