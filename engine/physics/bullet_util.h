#pragma once
// Conversions between the engine's maths and Bullet's (private to the physics module).
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"

namespace zd::physics {

inline btVector3 to_bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Bullet transforms have no scale: the basis is orthonormalised first.
inline btTransform to_bt(const Transform3& t) {
    if (t.basis == glm::mat3(1.0f)) return btTransform(btMatrix3x3::getIdentity(), to_bt(t.origin));
    const glm::mat3 b = orthonormalized(t.basis);
    // glm is column-major (b[c][r]); btMatrix3x3 takes rows.
    btMatrix3x3 m(b[0][0], b[1][0], b[2][0], b[0][1], b[1][1], b[2][1], b[0][2], b[1][2], b[2][2]);
    return btTransform(m, to_bt(t.origin));
}

inline Transform3 to_transform(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    glm::mat3 b;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) b[c][r] = m[r][c];
    return {b, to_glm(t.getOrigin())};
}

}  // namespace zd::physics
