/*
 * Finds where rays and upright capsules meet a height map by visiting only the cells a query
 * passes over. A ray walks from cell to cell along its path, while the two capsule queries loop
 * over the rectangle that cells_under gives them. Each visited cell is first judged by the lowest
 * and highest of its four corners, and only then turned into two triangles. Those are built
 * relative to the query's own start, and positions are moved back to world space at the end.
 */
#include "engine/physics/height_grid.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace zd::physics {
namespace {

using glm::vec3;

// A ray from the origin along d against a triangle, from either side; lowers `best`.
bool ray_triangle(const vec3& d, const vec3 (&t)[3], float& best, vec3& normal) {
    // The ray starts at zero, so the vector from the first corner to the start is simply -t[0]. u
    // and v place the hit within the triangle, f along d.
    const vec3 e1 = t[1] - t[0], e2 = t[2] - t[0];
    const vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    // A ray parallel to the triangle, or a triangle without area, would divide by almost zero
    // below.
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const vec3 s = -t[0];
    // A hair of slack keeps rays along the shared edges from slipping between two triangles.
    constexpr float SLACK = 1e-5f;
    const float u = glm::dot(s, p) * inv;
    if (u < -SLACK || u > 1.0f + SLACK) return false;
    const vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < -SLACK || u + v > 1.0f + SLACK) return false;
    const float f = glm::dot(e2, q) * inv;
    // Written as a negation so that a NaN is refused too.
    if (!(f > 0.0f && f < best)) return false;
    best = f;
    normal = glm::normalize(glm::cross(e1, e2));
    if (glm::dot(normal, d) > 0.0f) normal = -normal;
    return true;
}

}  // namespace

bool HeightGrid::cells_under(float x0, float z0, float x1, float z1, int& cx0, int& cz0, int& cx1,
                             int& cz1) const {
    const float inv = 1.0f / map_.spacing;
    const float gx0 = (x0 - origin_.x) * inv, gx1 = (x1 - origin_.x) * inv;
    const float gz0 = (z0 - origin_.z) * inv, gz1 = (z1 - origin_.z) * inv;
    // n samples make n - 1 cells: 5 columns give cells 0 to 3, and the grid ends at 4.0 in cell
    // units.
    const int last_x = map_.columns - 2, last_z = map_.rows - 2;
    if (gx1 < 0.0f || gz1 < 0.0f || gx0 > last_x + 1.0f || gz0 > last_z + 1.0f) return false;
    // A box that only touches the far edge still counts: with 5 columns, 4.0 floors to 4 and is
    // clamped to cell 3.
    cx0 = std::clamp(static_cast<int>(std::floor(gx0)), 0, last_x);
    cx1 = std::clamp(static_cast<int>(std::floor(gx1)), 0, last_x);
    cz0 = std::clamp(static_cast<int>(std::floor(gz0)), 0, last_z);
    cz1 = std::clamp(static_cast<int>(std::floor(gz1)), 0, last_z);
    return true;
}

float HeightGrid::Corners::lo() const {
    return std::min(std::min(h00, h10), std::min(h01, h11));
}

float HeightGrid::Corners::hi() const {
    return std::max(std::max(h00, h10), std::max(h01, h11));
}

HeightGrid::Corners HeightGrid::corners(int cx, int cz) const {
    // Needs cx <= columns - 2 and cz <= rows - 2, as it also reads the next column and row. The
    // cast comes first so that the product is not worked out in int.
    const float* row = map_.samples.data() + static_cast<std::size_t>(cz) * map_.columns + cx;
    return {row[0], row[1], row[map_.columns], row[map_.columns + 1]};
}

void HeightGrid::triangles(int cx, int cz, const Corners& c, const vec3& rel, vec3 (&tris)[2][3]) const {
    const float s = map_.spacing;
    const vec3 o = origin_ - rel;
    const float x0 = o.x + cx * s, x1 = x0 + s, z0 = o.z + cz * s, z1 = z0 + s;
    const vec3 p00(x0, o.y + c.h00, z0), p10(x1, o.y + c.h10, z0);
    const vec3 p01(x0, o.y + c.h01, z1), p11(x1, o.y + c.h11, z1);
    // Both triangles share the edge p01 to p10 and are wound so that e1 × e2 points up.
    tris[0][0] = p00;
    tris[0][1] = p01;
    tris[0][2] = p10;
    tris[1][0] = p10;
    tris[1][1] = p01;
    tris[1][2] = p11;
}

bool HeightGrid::ray(const vec3& from, const vec3& to, SurfaceHit& hit) const {
    const float inv = 1.0f / map_.spacing;
    const vec3 d = to - from;
    const float gx = (from.x - origin_.x) * inv, gz = (from.z - origin_.z) * inv;
    const float dx = d.x * inv, dz = d.z * inv;
    const int last_x = map_.columns - 2, last_z = map_.rows - 2;
    // The part of the ray over the grid.
    float t0 = 0.0f, t1 = hit.fraction;
    // Narrows t0..t1 to the part of the ray between 0 and `end` on one axis. From p = -1 with dp =
    // 4, the ray enters at 0.25. A ray that does not move on this axis is either inside all the
    // way or out.
    auto clip = [&](float p, float dp, float end) {
        if (std::abs(dp) < 1e-12f) return p >= 0.0f && p <= end;
        float ta = -p / dp, tb = (end - p) / dp;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 <= t1;
    };
    if (!clip(gx, dx, last_x + 1.0f) || !clip(gz, dz, last_z + 1.0f)) return false;

    // Cell by cell along the ray: the first cell with a hit holds the nearest one.
    int cx = std::clamp(static_cast<int>(std::floor(gx + dx * t0)), 0, last_x);
    int cz = std::clamp(static_cast<int>(std::floor(gz + dz * t0)), 0, last_z);
    constexpr float NEVER = std::numeric_limits<float>::infinity();
    const int sx = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : 0), sz = dz > 0.0f ? 1 : (dz < 0.0f ? -1 : 0);
    // next_x and next_z are the fractions where the ray crosses the next grid line. From gx = 2.25
    // with dx = 4 the line at 3 is met at 0.1875, and further ones every 0.25. An axis without
    // motion gets infinity and is not stepped.
    float next_x = sx ? (cx + (sx > 0) - gx) / dx : NEVER, next_z = sz ? (cz + (sz > 0) - gz) / dz : NEVER;
    const float step_x = sx ? std::abs(1.0f / dx) : NEVER, step_z = sz ? std::abs(1.0f / dz) : NEVER;
    float t_in = t0;
    while (true) {
        const float t_out = std::min(std::min(next_x, next_z), t1);
        const Corners c = corners(cx, cz);
        // The ray's heights where it enters and leaves the cell; if both pass above or below all
        // four corners, no triangle is built.
        const float y0 = from.y + d.y * t_in - origin_.y, y1 = from.y + d.y * t_out - origin_.y;
        if (std::max(y0, y1) >= c.lo() - 1e-3f && std::min(y0, y1) <= c.hi() + 1e-3f) {
            vec3 tris[2][3];
            triangles(cx, cz, c, from, tris);
            float best = t1;
            vec3 normal;
            // Both triangles are tested, since the second may be nearer; `best` carries the first
            // one's result into the second test.
            const bool a = ray_triangle(d, tris[0], best, normal);
            const bool b = ray_triangle(d, tris[1], best, normal);
            if (a || b) {
                hit = {best, from + d * best, normal};
                return true;
            }
        }
        // The ray ends in this cell. A vertical ray stops here too, after its single cell.
        if (t_out >= t1) return false;
        if (next_x < next_z) {
            cx += sx;
            next_x += step_x;
        } else {
            cz += sz;
            next_z += step_z;
        }
        if (cx < 0 || cx > last_x || cz < 0 || cz > last_z) return false;
        t_in = t_out;
    }
}

bool HeightGrid::cast_capsule(const UprightCapsule& capsule, const vec3& center, const vec3& motion,
                              SurfaceHit& hit) const {
    // Only the motion up to the hit already known matters, so an earlier hit shrinks the rectangle
    // of cells.
    const vec3 end = motion * hit.fraction;
    const float r = capsule.radius, reach_y = capsule.half + r;
    int cx0, cz0, cx1, cz1;
    if (!cells_under(center.x + std::min(0.0f, end.x) - r, center.z + std::min(0.0f, end.z) - r,
                     center.x + std::max(0.0f, end.x) + r, center.z + std::max(0.0f, end.z) + r, cx0, cz0,
                     cx1, cz1))
        return false;
    const float base = center.y - origin_.y;
    const float y0 = base + std::min(0.0f, end.y) - reach_y, y1 = base + std::max(0.0f, end.y) + reach_y;
    // Results gather in a copy, so `hit` stays untouched when no triangle is met.
    SurfaceHit found;
    found.fraction = hit.fraction;
    bool any = false;
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const Corners c = corners(cx, cz);
            if (c.hi() < y0 || c.lo() > y1) continue;
            vec3 tris[2][3];
            triangles(cx, cz, c, center, tris);
            // |= runs both casts whatever the first returns; each starts from the fraction left in
            // `found`.
            any |= physics::cast_capsule(capsule, motion, tris[0], found);
            any |= physics::cast_capsule(capsule, motion, tris[1], found);
        }
    }
    if (!any) return false;
    // The triangles were relative to `center`, and so is the position found.
    found.position += center;
    hit = found;
    return true;
}

float HeightGrid::capsule_overlap(const UprightCapsule& capsule, const vec3& center, float slop,
                                  vec3& way) const {
    const float r = capsule.radius, reach_y = capsule.half + r;
    int cx0, cz0, cx1, cz1;
    if (!cells_under(center.x - r, center.z - r, center.x + r, center.z + r, cx0, cz0, cx1, cz1)) return 0.0f;
    float deepest = 0.0f;
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const Corners c = corners(cx, cz);
            const float base = center.y - origin_.y;
            if (c.hi() < base - reach_y || c.lo() > base + reach_y) continue;
            vec3 tris[2][3];
            triangles(cx, cz, c, center, tris);
            for (const auto& tri : tris) {
                vec3 out;
                const float depth = physics::capsule_overlap(capsule, tri, out);
                // `way` is written only for an overlap deeper than both `slop` and the deepest so
                // far, so it keeps the caller's value when the result is 0.
                if (depth <= slop || depth <= deepest) continue;
                deepest = depth;
                way = out;
            }
        }
    }
    return deepest;
}

}  // namespace zd::physics
