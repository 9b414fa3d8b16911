#pragma once
// Direction helpers shared by every shot: the test that refuses directions no shot can take,
// a frame that looks along a direction (with a fallback when it is parallel to up), and the
// random scatter of a shot inside a cone.
#include <glm/vec3.hpp>

namespace zd {
class Pcg32;
}

namespace zd::game {

// Scatter is held below a right angle: bloom has no upper bound under infinite_ammo.
inline constexpr double MAX_CONE_DEGREES = 89.0;

// Finite and longer than a micrometre.
bool usable_dir(const glm::vec3& dir);
bool finite_point(const glm::vec3& p);

// The right and up axes of a frame looking along `forward` (unit) with the world's up as up;
// a forward parallel to up takes -z as its up instead.
struct LookFrame {
    glm::vec3 right, up, forward;
};
LookFrame look_frame(const glm::vec3& forward);

// A unit direction uniform over the cross-section of a cone of `degrees` around `dir` (unit).
glm::vec3 cone_scatter(const glm::vec3& dir, double degrees, Pcg32& rng);

}  // namespace zd::game
