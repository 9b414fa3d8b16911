#pragma once
// Collision shapes as bodies describe them. A body's shapes keep the index they were added
// under for the body's whole life: disabling one never renumbers the others.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/transform.h"

namespace zd::physics {

// A grid of heights: `columns` samples along x by `rows` along z, `spacing` metres apart,
// stored row by row (index row * columns + column). The sample (0, 0) sits at the shape's
// origin; the grid grows toward +x and +z. The shape reads the samples where they are, so the
// map must outlive every body that uses it (bodies hold it by shared pointer).
struct HeightMap {
    int columns = 0;
    int rows = 0;
    float spacing = 1.0f;
    std::vector<float> samples;
};

enum class ShapeKind { Box, Cylinder, Sphere, Capsule, HeightField };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Transform3 xf;         // place within the body; any scale in the basis is ignored
    glm::vec3 size{1.0f};  // box: full extents
    float radius = 0.5f;   // cylinder, sphere, capsule
    float height = 1.0f;   // cylinder: full height; capsule: total height with the caps
    std::shared_ptr<const HeightMap> heights;

    static ShapeDesc box(const glm::vec3& size, const Transform3& xf = {});
    static ShapeDesc cylinder(float radius, float height, const Transform3& xf = {});
    static ShapeDesc sphere(float radius, const Transform3& xf = {});
    static ShapeDesc capsule(float radius, float height, const Transform3& xf = {});
    static ShapeDesc height_field(std::shared_ptr<const HeightMap> map, const Transform3& xf = {});
};

}  // namespace zd::physics
