/*
 * Solves a ray against a box, ball, cylinder or capsule by formula, in the shape's own space. A
 * point of the ray is from + d * t with d left at its full length, so t is a fraction of the ray
 * and not a distance. `best` is the limit that the helpers share: each accepts only a nearer entry
 * and lowers it, which lets the round shapes be put together from a side and caps or balls. Shapes
 * it cannot solve are handed back as Unanswered.
 */
#include "engine/physics/ray_shapes.h"

#include <cmath>

namespace zd::physics {
namespace {

// Where the ray enters the ball of radius r about c, below `best`; false when it misses or
// starts inside.
bool ray_ball(const btVector3& from, const btVector3& d, const btVector3& c, btScalar r, btScalar& best,
              btVector3& normal) {
    // The entry solves dd * t² + 2b * t + k = 0. k <= 0 means a start inside and b >= 0 a ray that
    // does not approach; the latter also catches d = 0 before the division by dd.
    const btVector3 m = from - c;
    const btScalar b = m.dot(d), k = m.length2() - r * r;
    if (k <= 0 || b >= 0) return false;
    const btScalar dd = d.length2(), disc = b * b - dd * k;
    if (disc < 0) return false;
    // The smaller root is the entry. From z = 5 by -10 toward a unit ball at the origin: b = -50,
    // k = 24, disc = 100, t = 0.4, which is z = 1.
    const btScalar t = (-b - std::sqrt(disc)) / dd;
    if (!(t < best)) return false;
    best = t;
    normal = (m + d * t) / r;
    return true;
}

// The side of the upright cylinder of radius r between heights -h and h.
bool ray_side(const btVector3& from, const btVector3& d, btScalar r, btScalar h, btScalar& best,
              btVector3& normal) {
    // The same equation without y, as if the cylinder had no ends. A vertical ray has a = 0 and
    // cannot enter through the side.
    const btScalar a = d.x() * d.x() + d.z() * d.z();
    const btScalar b = from.x() * d.x() + from.z() * d.z();
    const btScalar k = from.x() * from.x() + from.z() * from.z() - r * r;
    if (a <= 0 || k <= 0 || b >= 0) return false;
    const btScalar disc = b * b - a * k;
    if (disc < 0) return false;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (!(t < best)) return false;
    const btVector3 p = from + d * t;
    // An entry beyond the ends is no hit on the side; the caller tests caps or balls for it.
    if (std::abs(p.y()) > h) return false;
    best = t;
    normal = btVector3(p.x(), 0, p.z()) / r;
    return true;
}

// Keeps the stretch of the ray that lies between the faces of every axis. With e = 1, from x = -3
// by 4, it enters at 0.5 and leaves at 1, so the normal is -x.
ShapeRay box(const btVector3& e, const btVector3& from, const btVector3& d, btScalar& best,
             btVector3& normal) {
    btScalar enter = 0, leave = best;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (from[i] < -e[i] || from[i] > e[i]) return ShapeRay::Miss;
            continue;
        }
        btScalar t0 = (-e[i] - from[i]) / d[i], t1 = (e[i] - from[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // `axis` stays -1 while no face is crossed after the start, which is how a start inside is
        // told apart below.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = d[i] > 0 ? -1 : 1;
        }
        if (t1 < leave) leave = t1;
        if (enter > leave) return ShapeRay::Miss;
    }
    if (axis < 0) return ShapeRay::Miss;  // it starts inside
    best = enter;
    normal.setZero();
    normal[axis] = side;
    return ShapeRay::Hit;
}

ShapeRay cylinder(btScalar r, btScalar h, const btVector3& from, const btVector3& d, btScalar& best,
                  btVector3& normal) {
    bool hit = ray_side(from, d, r, h, best, normal);
    // A cap, entered from beyond it.
    const btScalar cap = from.y() > h ? h : (from.y() < -h ? -h : 0);
    if (cap != 0 && d.y() != 0) {
        const btScalar t = (cap - from.y()) / d.y();
        const btVector3 p = from + d * t;
        // The cap replaces a side hit only when it is nearer; t >= 0 drops a ray that moves away
        // from it.
        if (t >= 0 && t < best && p.x() * p.x() + p.z() * p.z() <= r * r) {
            best = t;
            normal = btVector3(0, cap > 0 ? 1 : -1, 0);
            hit = true;
        }
    }
    return hit ? ShapeRay::Hit : ShapeRay::Miss;
}

ShapeRay capsule(btScalar r, btScalar h, const btVector3& from, const btVector3& d, btScalar& best,
                 btVector3& normal) {
    const btVector3 axis_point(0, std::max(-h, std::min(h, from.y())), 0);
    // Checked for the whole capsule first: a start inside the side part may still lie outside a
    // ball, whose surface would then be reported from within.
    if ((from - axis_point).length2() <= r * r) return ShapeRay::Miss;
    bool hit = ray_side(from, d, r, h, best, normal);
    hit |= ray_ball(from, d, btVector3(0, h, 0), r, best, normal);
    hit |= ray_ball(from, d, btVector3(0, -h, 0), r, best, normal);
    return hit ? ShapeRay::Hit : ShapeRay::Miss;
}

}  // namespace

ShapeRay ray_simple_shape(const btCollisionShape& shape, const btVector3& from, const btVector3& d,
                          btScalar& best, btVector3& normal) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return box(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, d, best,
                       normal);
        case SPHERE_SHAPE_PROXYTYPE:
            return ray_ball(from, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(),
                            best, normal)
                       ? ShapeRay::Hit
                       : ShapeRay::Miss;
        case CYLINDER_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCylinderShape&>(shape);
            // The formulas hold for shapes along y only; the caller must solve the others another
            // way.
            if (c.getUpAxis() != 1) return ShapeRay::Unanswered;
            const btVector3 e = c.getHalfExtentsWithMargin();
            return cylinder(e.x(), e.y(), from, d, best, normal);
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            if (c.getUpAxis() != 1) return ShapeRay::Unanswered;
            return capsule(c.getRadius(), c.getHalfHeight(), from, d, best, normal);
        }
        default:
            return ShapeRay::Unanswered;
    }
}

}  // namespace zd::physics
