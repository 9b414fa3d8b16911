#pragma once
// Primitive shapes of procedural models as plain data: which primitive, its dimensions and
// segment counts, and where it sits under its parent. Weapon models, the character rig and its
// accessories are all lists of these, turned into mesh nodes by `make_shape` (model_build.h).
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace zd::game {

enum class Prim {
    Box,       // dim = full size
    Sphere,    // dim = (radius, height); an ellipsoid when the height is not twice the radius
    Capsule,   // dim = (radius, total length), along y
    Cylinder,  // dim = (top radius, bottom radius, height), along y; a cone when the top is 0
    Torus,     // dim = (inner radius, outer radius), around the y axis
    Dome,      // dim = (radius, height): the upper half of an ellipsoid on a disc at the position
    Prism,     // dim = full size; triangular faces look along z, apex up in the middle
};

struct ShapeSpec {
    Prim prim = Prim::Box;
    glm::vec3 dim{0.0f};
    int radial = 0, rings = 0;  // 0: the mesh builder's default
    glm::vec3 pos{0.0f};
    glm::mat3 rot{1.0f};
    glm::vec3 scale{1.0f};

    ShapeSpec& at(const glm::vec3& p) { return pos = p, *this; }
    ShapeSpec& turned(const glm::vec3& euler);  // Euler angles, Ry * Rx * Rz
    ShapeSpec& scaled(const glm::vec3& s) { return scale = s, *this; }
    ShapeSpec& segments(int r, int g) { return radial = r, rings = g, *this; }
};

ShapeSpec box(const glm::vec3& size);
ShapeSpec sphere(float radius, int radial = 16, int rings = 8);
ShapeSpec capsule(float radius, float length, int radial = 12, int rings = 4);
ShapeSpec cylinder(float top, float bottom, float height, int radial = 0);
ShapeSpec cone(float bottom, float height, int radial = 0);
ShapeSpec torus(float inner, float outer, int rings = 24, int ring_segments = 8);
ShapeSpec dome(float radius, float height);
ShapeSpec prism(const glm::vec3& size);

// The shortest rotation that takes +y onto the unit direction `dir`. Straight down (-y) turns
// half a turn about x; a direction that is no unit vector gives the identity.
glm::mat3 rotation_from_y(const glm::vec3& dir);

// A line segment from a to b: a cylinder of `radius` with `radial` sides, as long as the
// distance, at the midpoint, turned from +y onto b - a. Nothing when a and b (nearly) coincide
// or are not finite.
std::optional<ShapeSpec> segment(const glm::vec3& a, const glm::vec3& b, float radius, int radial = 4);

}  // namespace zd::game
