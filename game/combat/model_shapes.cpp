/*
 * Fills in ShapeSpec values for the primitives and computes the rotation that lays a cylinder
 * between two points. The makers set only the primitive, dimensions and segment counts; placement
 * keeps its defaults until at(), turned() or scaled() changes it, or segment() works it out.
 */
#include "game/combat/model_shapes.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"

namespace zd::game {

ShapeSpec& ShapeSpec::turned(const glm::vec3& euler) {
    rot = basis_from_euler(euler);
    return *this;
}

ShapeSpec box(const glm::vec3& size) { return ShapeSpec{Prim::Box, size}; }
ShapeSpec sphere(float radius, int radial, int rings) {
    return ShapeSpec{Prim::Sphere, {radius, 2 * radius, 0}, radial, rings};
}
ShapeSpec capsule(float radius, float length, int radial, int rings) {
    return ShapeSpec{Prim::Capsule, {radius, length, 0}, radial, rings};
}
ShapeSpec cylinder(float top, float bottom, float height, int radial) {
    return ShapeSpec{Prim::Cylinder, {top, bottom, height}, radial};
}
ShapeSpec cone(float bottom, float height, int radial) { return cylinder(0.0f, bottom, height, radial); }
ShapeSpec torus(float inner, float outer, int rings, int ring_segments) {
    // `rings` lands in the `radial` field and `ring_segments` in `rings`, the order in which
    // build() passes them on.
    return ShapeSpec{Prim::Torus, {inner, outer, 0}, rings, ring_segments};
}
ShapeSpec dome(float radius, float height) { return ShapeSpec{Prim::Dome, {radius, height, 0}}; }
ShapeSpec prism(const glm::vec3& size) { return ShapeSpec{Prim::Prism, size}; }

glm::mat3 rotation_from_y(const glm::vec3& dir) {
    const float len = glm::length(dir);
    if (!std::isfinite(len) || std::abs(len - 1.0f) > 1e-3f) return glm::mat3(1.0f);
    const glm::vec3 y(0, 1, 0);
    const float c = glm::dot(y, dir);
    // Within about 0.8 degrees of straight down 1 + c nears zero and k would blow up, so such
    // directions snap to an exact half turn.
    if (c < -0.9999f) return basis_from_euler({3.14159265358979f, 0, 0});
    // Rodrigues' formula for the rotation about y x dir by the angle between them.
    const glm::vec3 v = glm::cross(y, dir);
    const float k = 1.0f / (1.0f + c);
    glm::mat3 m;
    // The columns are the images of x, y and z. For dir = (1, 0, 0), c is 0 and v is (0, 0, -1),
    // so m[1] becomes (1, 0, 0), the direction itself.
    m[0] = {v.x * v.x * k + c, v.y * v.x * k + v.z, v.z * v.x * k - v.y};
    m[1] = {v.x * v.y * k - v.z, v.y * v.y * k + c, v.z * v.y * k + v.x};
    m[2] = {v.x * v.z * k + v.y, v.y * v.z * k - v.x, v.z * v.z * k + c};
    return m;
}

std::optional<ShapeSpec> segment(const glm::vec3& a, const glm::vec3& b, float radius, int radial) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    if (!std::isfinite(len) || len < 1e-5f) return std::nullopt;
    ShapeSpec s = cylinder(radius, radius, len, radial);
    s.pos = (a + b) * 0.5f;
    s.rot = rotation_from_y(d / len);
    return s;
}

}  // namespace zd::game
