/*
 * Checks directions and builds the axes around them, which the scatter then uses to tilt a shot by
 * a random angle inside its cone.
 */
#include "game/combat/aim_math.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/rng.h"

namespace zd::game {

bool finite_point(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool usable_dir(const glm::vec3& dir) {
    // The squared length is compared, so 1e-12 stands for 1e-6. Infinite values would pass that
    // test, hence the finite check first.
    return finite_point(dir) && glm::dot(dir, dir) > 1e-12f;
}

LookFrame look_frame(const glm::vec3& forward) {
    glm::vec3 right = glm::cross(forward, glm::vec3(0, 1, 0));
    // A forward along the world's up makes the first cross product vanish, and normalising it
    // would give NaN.
    if (glm::dot(right, right) < 1e-10f) right = glm::cross(forward, glm::vec3(0, 0, -1));
    right = glm::normalize(right);
    return {right, glm::cross(right, forward), forward};
}

glm::vec3 cone_scatter(const glm::vec3& dir, double degrees, Pcg32& rng) {
    // Written as a negation so that a NaN angle also returns the direction unchanged.
    if (!(degrees > 0.001)) return dir;
    const double r = std::min(degrees, MAX_CONE_DEGREES) * std::numbers::pi / 180.0;
    const double a = rng.randf() * 2.0 * std::numbers::pi;
    // The square root spreads shots evenly over the disc; without it they would crowd the centre.
    // A draw of 0.25 lands at half the radius.
    const double s = std::sqrt(rng.randf()) * std::tan(r);
    const LookFrame f = look_frame(dir);
    const glm::vec3 v = f.right * static_cast<float>(std::cos(a) * s) +
                        f.up * static_cast<float>(std::sin(a) * s) + f.forward;
    return glm::normalize(v);
}

}  // namespace zd::game
