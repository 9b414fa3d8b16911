#pragma once
// A height map placed in the world, queried through its grid: the same triangles Bullet makes
// of it (each cell cut along the diagonal from (x, z + 1) to (x + 1, z)), but only those of
// the cells a query crosses. Nothing lies outside the grid.
#include <glm/vec3.hpp>

#include "engine/physics/capsule_cast.h"
#include "engine/physics/shapes.h"

namespace zd::physics {

class HeightGrid {
public:
    // `origin`: where sample (0, 0) sits; the grid is not rotated.
    HeightGrid(const HeightMap& map, const glm::vec3& origin) : map_(map), origin_(origin) {}

    // Lowers `hit.fraction` to the first hit from `from` to `to`, from either side of the
    // surface, and fills the rest of `hit` (the normal faces `from`); true when it does.
    bool ray(const glm::vec3& from, const glm::vec3& to, SurfaceHit& hit) const;
    // Lowers `hit.fraction` to where the capsule centred at `center` first touches the surface
    // moving by `motion`, and fills the rest of `hit`; true when it does.
    bool cast_capsule(const UprightCapsule& capsule, const glm::vec3& center, const glm::vec3& motion,
                      SurfaceHit& hit) const;
    // Adds the way out of every triangle the capsule overlaps deeper than `slop`, each by its
    // depth, to `push`; the deepest such overlap.
    float capsule_overlap(const UprightCapsule& capsule, const glm::vec3& center, float slop,
                          glm::vec3& push) const;

private:
    // The cells whose squares meet the box from (x0, z0) to (x1, z1), clamped to the grid;
    // false when the box misses the grid.
    bool cells_under(float x0, float z0, float x1, float z1, int& cx0, int& cz0, int& cx1, int& cz1) const;
    // Cell (cx, cz)'s two triangles relative to `rel`, and its lowest and highest sample.
    void cell(int cx, int cz, const glm::vec3& rel, glm::vec3 (&tris)[2][3], float& lo, float& hi) const;
    float sample(int x, int z) const { return map_.samples[static_cast<std::size_t>(z) * map_.columns + x]; }

    const HeightMap& map_;
    glm::vec3 origin_;
};

}  // namespace zd::physics
