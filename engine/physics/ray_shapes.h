#pragma once
// Rays against Bullet's simple convex shapes, solved exactly in the shape's own space: boxes,
// spheres, and cylinders and capsules standing along y (private to the physics module).
#include <btBulletCollisionCommon.h>

namespace zd::physics {

enum class ShapeRay { Hit, Miss, Unanswered };

// The ray from `from` by `d`, up to `best` of it, against the shape: on a hit lowers `best` to
// where it enters and gives the outward normal there. A ray that starts inside misses.
// Unanswered for a shape of another kind.
ShapeRay ray_simple_shape(const btCollisionShape& shape, const btVector3& from, const btVector3& d,
                          btScalar& best, btVector3& normal);

}  // namespace zd::physics
