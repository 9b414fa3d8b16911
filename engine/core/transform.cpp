/*
 * Builds, inverts, converts and blends transforms made of a basis and an origin. The two Euler
 * functions rely on the same composition order, so a change to one needs the matching change in
 * the other. Degenerate input to looking_at() and blend_transforms() takes a branch of its own
 * before a division by a near-zero length.
 */
#include "engine/core/transform.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace zd {

Transform3 Transform3::inverse() const {
    // Solves p' = B * p + o for p. The transpose would not do as the inverse, since the basis may
    // hold scale.
    const glm::mat3 inv = glm::inverse(basis);
    return {inv, -(inv * origin)};
}

glm::mat4 Transform3::to_mat4() const {
    glm::mat4 m(basis);
    m[3] = glm::vec4(origin, 1.0f);
    return m;
}

Transform3 Transform3::from_mat4(const glm::mat4& m) { return {glm::mat3(m), glm::vec3(m[3])}; }

Transform3 Transform3::looking_at(const glm::vec3& pos, const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 fwd = target - pos;
    if (glm::dot(fwd, fwd) < 1e-12f) return {glm::mat3(1.0f), pos};
    fwd = glm::normalize(fwd);
    glm::vec3 u = up;
    // With `up` parallel to the view the cross product below would vanish. Looking straight down,
    // fwd is (0, -1, 0), so +z stands in and the axes come out as x = (-1, 0, 0), y = (0, 0, 1).
    if (std::abs(glm::dot(fwd, glm::normalize(u))) > 0.9999f) u = std::abs(fwd.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 z = -fwd;
    const glm::vec3 x = glm::normalize(glm::cross(u, z));
    const glm::vec3 y = glm::cross(z, x);
    return {glm::mat3(x, y, z), pos};
}

glm::mat3 basis_from_euler(const glm::vec3& e) {
    const float cx = std::cos(e.x), sx = std::sin(e.x);
    const float cy = std::cos(e.y), sy = std::sin(e.y);
    const float cz = std::cos(e.z), sz = std::sin(e.z);
    // Column-major: glm::mat3(col0, col1, col2).
    const glm::mat3 rx(glm::vec3(1, 0, 0), glm::vec3(0, cx, sx), glm::vec3(0, -sx, cx));
    const glm::mat3 ry(glm::vec3(cy, 0, -sy), glm::vec3(0, 1, 0), glm::vec3(sy, 0, cy));
    const glm::mat3 rz(glm::vec3(cz, sz, 0), glm::vec3(-sz, cz, 0), glm::vec3(0, 0, 1));
    return ry * rx * rz;
}

glm::vec3 euler_from_basis(const glm::mat3& m) {
    // m = Ry Rx Rz; row 1 column 2 (m[2][1]) is -sin(x).
    const float m12 = m[2][1];
    glm::vec3 e;
    if (m12 < 0.99999f) {
        if (m12 > -0.99999f) {
            e.x = std::asin(-m12);
            e.y = std::atan2(m[2][0], m[2][2]);
            e.z = std::atan2(m[0][1], m[1][1]);
        } else {
            // At a pitch of a quarter turn yaw and roll turn about the same axis, so roll is set
            // to 0 and yaw takes both: yaw 30 and roll 10 degrees come back as yaw 20 here, and as
            // yaw 40 at the opposite pitch.
            e.x = 1.5707963f;
            e.y = std::atan2(m[1][0], m[0][0]);
            e.z = 0.0f;
        }
    } else {
        e.x = -1.5707963f;
        e.y = -std::atan2(m[1][0], m[0][0]);
        e.z = 0.0f;
    }
    return e;
}

glm::mat3 orthonormalized(const glm::mat3& b) {
    glm::vec3 x = b[0], y = b[1];
    x = glm::normalize(x);
    // Removes from y its part along x. The x direction is kept, and z is rebuilt from the two, so
    // the input's third column has no influence.
    y = glm::normalize(y - x * glm::dot(x, y));
    const glm::vec3 z = glm::cross(x, y);
    return {x, y, z};
}

Transform3 blend_transforms(const Transform3& a, const Transform3& b, float t) {
    const glm::vec3 sa(glm::length(a.basis[0]), glm::length(a.basis[1]), glm::length(a.basis[2]));
    const glm::vec3 sb(glm::length(b.basis[0]), glm::length(b.basis[1]), glm::length(b.basis[2]));
    // A collapsed axis has no direction to divide out, so the result switches from a to b halfway.
    if (sa.x * sa.y * sa.z < 1e-12f || sb.x * sb.y * sb.z < 1e-12f) return t < 0.5f ? a : b;
    // quat_cast needs a pure rotation, so the scale is divided out here and multiplied back after
    // the slerp.
    const glm::quat qa = glm::quat_cast(glm::mat3(a.basis[0] / sa.x, a.basis[1] / sa.y, a.basis[2] / sa.z));
    const glm::quat qb = glm::quat_cast(glm::mat3(b.basis[0] / sb.x, b.basis[1] / sb.y, b.basis[2] / sb.z));
    const glm::mat3 r = glm::mat3_cast(glm::slerp(qa, qb, t));
    const glm::vec3 s = glm::mix(sa, sb, t);
    return {glm::mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z), glm::mix(a.origin, b.origin, t)};
}

}  // namespace zd
