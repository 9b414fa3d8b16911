#pragma once
// An upright capsule against one triangle, exactly: where a moving capsule first touches it and
// how deep a resting one overlaps it. Positions are relative to the capsule's centre. The
// triangle must not stand vertical (height-field triangles never do).
#include <glm/vec3.hpp>

namespace zd::physics {

struct UprightCapsule {
    float half = 0.0f;  // half the length of the straight part
    float radius = 0.0f;
};

struct SurfaceHit {
    float fraction = 1.0f;
    glm::vec3 position{0.0f};  // on the surface
    glm::vec3 normal{0.0f};    // unit, away from the surface
};

// Lowers `hit.fraction` to where the capsule, moving from the origin by `motion`, first touches
// the triangle, and fills the rest of `hit`; true when it did. A capsule that already overlaps
// the triangle touches it at 0 when it moves further in, never when it moves out.
bool cast_capsule(const UprightCapsule& capsule, const glm::vec3& motion, const glm::vec3 (&tri)[3],
                  SurfaceHit& hit);

// The same against a box of half extents `half` centred on the origin, whose y axis is the
// capsule's; the capsule's centre is `from`. A capsule that starts overlapping the box touches
// it at 0 when it moves further in, never when it moves out.
bool cast_capsule_box(const UprightCapsule& capsule, const glm::vec3& from, const glm::vec3& motion,
                      const glm::vec3& half, SurfaceHit& hit);

// How deep the capsule at the origin overlaps the triangle (0 when apart) and the unit way out.
float capsule_overlap(const UprightCapsule& capsule, const glm::vec3 (&tri)[3], glm::vec3& out);

}  // namespace zd::physics
