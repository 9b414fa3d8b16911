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
    // How deep the capsule overlaps the surface where it overlaps it most, when deeper than
    // `slop`, and the unit way out there; 0 when it does not. One surface: its triangles'
    // overlaps are not summed, or a capsule sunk over a corner would be thrown far out.
    float capsule_overlap(const UprightCapsule& capsule, const glm::vec3& center, float slop,
                          glm::vec3& way) const;

private:
    // The cells whose squares meet the box from (x0, z0) to (x1, z1), clamped to the grid;
    // false when the box misses the grid.
    bool cells_under(float x0, float z0, float x1, float z1, int& cx0, int& cz0, int& cx1, int& cz1) const;
    struct Corners {
        float h00, h10, h01, h11;  // the samples at (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1)
        float lo() const;
        float hi() const;
    };
    Corners corners(int cx, int cz) const;
    // Cell (cx, cz)'s two triangles, relative to `rel`.
    void triangles(int cx, int cz, const Corners& c, const glm::vec3& rel, glm::vec3 (&tris)[2][3]) const;

    const HeightMap& map_;
    glm::vec3 origin_;
};

}  // namespace zd::physics
