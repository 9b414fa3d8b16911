/*
 * Builds shape descriptions, one factory per kind. Each sets only the fields that its kind uses
 * and leaves the others at their defaults, so `kind` must be checked before a size, radius or
 * height is read.
 */
#include "engine/physics/shapes.h"

namespace zd::physics {

ShapeDesc ShapeDesc::box(const glm::vec3& size, const Transform3& xf) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.xf = xf;
    return s;
}

ShapeDesc ShapeDesc::cylinder(float radius, float height, const Transform3& xf) {
    ShapeDesc s;
    s.kind = ShapeKind::Cylinder;
    s.radius = radius;
    s.height = height;
    s.xf = xf;
    return s;
}

ShapeDesc ShapeDesc::sphere(float radius, const Transform3& xf) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.xf = xf;
    return s;
}

ShapeDesc ShapeDesc::capsule(float radius, float height, const Transform3& xf) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.xf = xf;
    return s;
}

ShapeDesc ShapeDesc::height_field(std::shared_ptr<const HeightMap> map, const Transform3& xf) {
    ShapeDesc s;
    s.kind = ShapeKind::HeightField;
    // Takes over the caller's reference, so the description shares ownership of the samples.
    s.heights = std::move(map);
    s.xf = xf;
    return s;
}

}  // namespace zd::physics
