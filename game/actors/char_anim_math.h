/*
 * Clamps, blends and eases plain floats, and blends vectors, without any state.
 */
#pragma once
// Small easing helpers shared by the pose layers, clips and emotes.
#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace zd::game::anim_math {

inline constexpr float PI = 3.14159265358979f;

inline float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float lerpf(float a, float b, float k) { return a + (b - a) * k; }
inline glm::vec3 lerpv(const glm::vec3& a, const glm::vec3& b, float k) { return a + (b - a) * k; }
// With `a` equal to `b` an ordinary `v` takes an early return, so nothing divides by zero.
inline float smoothstep(float a, float b, float v) {
    if (v <= a) return 0.0f;
    if (v >= b) return 1.0f;
    const float w = (v - a) / (b - a);
    return w * w * (3.0f - 2.0f * w);
}
// Overshoots before settling: 0 gives 0, 0.5 about 1.09, 1 gives 1.
inline float ease_out_back(float x) {
    const float d = x - 1.0f;
    return 1.0f + d * d * (2.70158f * d + 1.70158f);
}

}  // namespace zd::game::anim_math
