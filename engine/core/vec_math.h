#pragma once
// Vector helpers that never produce a number that is no number.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zd {

// Vectors shorter than this have no direction worth trusting.
inline constexpr float MIN_DIRECTION_LENGTH = 1e-6f;

// The unit vector along v, or zero when v is (nearly) zero or not finite.
inline glm::vec3 safe_normalize(const glm::vec3& v) {
    const float len = glm::length(v);
    if (!(len >= MIN_DIRECTION_LENGTH) || !std::isfinite(len)) return glm::vec3(0.0f);
    return v / len;
}

inline glm::vec2 safe_normalize(const glm::vec2& v) {
    const float len = glm::length(v);
    if (!(len >= MIN_DIRECTION_LENGTH) || !std::isfinite(len)) return glm::vec2(0.0f);
    return v / len;
}

// The horizontal part of v (y dropped), as a 3D vector.
inline glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

inline constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

// The horizontal unit direction of a heading: 0 faces -z, growing turns left.
inline glm::vec3 heading_dir(float yaw) {
    return {-std::sin(yaw), 0.0f, -std::cos(yaw)};
}

// a moved toward b by at most `step`.
inline float move_toward(float a, float b, float step) {
    if (std::abs(b - a) <= step) return b;
    return a + (b > a ? step : -step);
}

// v's horizontal part moved toward target's by at most `step`; v's height stays.
inline glm::vec3 move_toward_flat(const glm::vec3& v, const glm::vec3& target, float step) {
    const glm::vec3 d(target.x - v.x, 0.0f, target.z - v.z);
    const float len = glm::length(d);
    if (len <= step || !(len >= MIN_DIRECTION_LENGTH)) return {target.x, v.y, target.z};
    return v + d * (step / len);
}

// An angle in radians brought into -pi..pi; 0 for one that is no number.
inline float wrap_angle(float a) {
    constexpr float PI = 3.14159265358979f;
    if (!std::isfinite(a)) return 0.0f;
    a = std::fmod(a + PI, 2.0f * PI);
    if (a < 0.0f) a += 2.0f * PI;
    return a - PI;
}

// The share of the way to its target that a value smoothed at `rate` per second moves in dt:
// 1 - exp(-rate * dt), the same over a second whatever the frame rate.
inline float smoothing(double rate, double dt) {
    return static_cast<float>(1.0 - std::exp(-rate * dt));
}

}  // namespace zd
