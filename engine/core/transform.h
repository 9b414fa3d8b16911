#pragma once
// A rigid transform with scale: a 3x3 basis (columns are the local x, y, z axes) and an origin.
// Euler angles are (pitch x, yaw y, roll z) in radians, composed yaw, then pitch, then roll:
// R = Ry * Rx * Rz. A model faces -z with +x to its right; y is up.
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace zd {

struct Transform3 {
    glm::mat3 basis{1.0f};
    glm::vec3 origin{0.0f};

    Transform3() = default;
    Transform3(const glm::mat3& b, const glm::vec3& o) : basis(b), origin(o) {}

    glm::vec3 xform(const glm::vec3& p) const { return basis * p + origin; }
    glm::vec3 xform_dir(const glm::vec3& d) const { return basis * d; }
    Transform3 operator*(const Transform3& o) const { return {basis * o.basis, basis * o.origin + origin}; }
    Transform3 inverse() const;
    glm::mat4 to_mat4() const;
    static Transform3 from_mat4(const glm::mat4& m);
    // The transform at `pos` whose -z axis points at `target` (up is +y unless parallel).
    static Transform3 looking_at(const glm::vec3& pos, const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
};

// Rotation matrix of Euler angles (x pitch, y yaw, z roll) composed Ry * Rx * Rz.
glm::mat3 basis_from_euler(const glm::vec3& euler);
// The Euler angles (Ry * Rx * Rz order) of a rotation matrix without scale.
glm::vec3 euler_from_basis(const glm::mat3& basis);
// The basis with its columns normalised (the scale removed).
glm::mat3 orthonormalized(const glm::mat3& basis);
// The transform `t` of the way from `a` to `b`: rotation by quaternion slerp, scale and position
// linearly.
Transform3 blend_transforms(const Transform3& a, const Transform3& b, float t);

}  // namespace zd
