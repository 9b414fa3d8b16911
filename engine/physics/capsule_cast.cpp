#include "engine/physics/capsule_cast.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

// The capsule touches the triangle where its axis comes within `radius` of it. Sweeping the
// axis (a vertical segment) over the triangle gives a prism; the capsule's centre then moves
// along a ray against that prism grown by the radius: its faces pushed out, its edges grown into
// cylinders and its corners into balls. The first of those the ray enters is the first touch.
namespace zd::physics {
namespace {

using glm::cross;
using glm::dot;
using glm::vec3;

vec3 closest_on_triangle(const vec3& p, const vec3 (&t)[3]) {
    const vec3 &a = t[0], &b = t[1], &c = t[2];
    const vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const vec3 bp = p - b;
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const vec3 cp = p - c;
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Squared distance between segments p1q1 and p2q2, with the closest points.
float closest_segments(const vec3& p1, const vec3& q1, const vec3& p2, const vec3& q2, vec3& c1, vec3& c2) {
    const vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    constexpr float EPS = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= EPS && e <= EPS) {
    } else if (a <= EPS) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = dot(d1, r);
        if (e <= EPS) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = dot(d1, d2), denom = a * e - b * b;
            s = denom > EPS ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return dot(c1 - c2, c1 - c2);
}

// Whether p, lying in the triangle's plane, lies within it (n: the unit normal of its winding).
bool inside_triangle(const vec3& p, const vec3 (&t)[3], const vec3& n) {
    for (int i = 0; i < 3; ++i)
        if (dot(cross(t[(i + 1) % 3] - t[i], p - t[i]), n) < 0.0f) return false;
    return true;
}

// Squared distance between segment pq and the triangle, with the closest points.
float closest_segment_triangle(const vec3& p, const vec3& q, const vec3 (&t)[3], const vec3& n, vec3& on_seg,
                               vec3& on_tri) {
    const float dp = dot(n, p - t[0]), dq = dot(n, q - t[0]);
    if (dp != dq && (dp <= 0.0f) != (dq <= 0.0f)) {
        const vec3 x = p + (q - p) * (dp / (dp - dq));
        if (inside_triangle(x, t, n)) {
            on_seg = on_tri = x;
            return 0.0f;
        }
    }
    on_seg = p;
    on_tri = closest_on_triangle(p, t);
    float best = dot(p - on_tri, p - on_tri);
    const vec3 at_q = closest_on_triangle(q, t);
    if (const float d = dot(q - at_q, q - at_q); d < best) {
        best = d;
        on_seg = q;
        on_tri = at_q;
    }
    for (int i = 0; i < 3; ++i) {
        vec3 a, b;
        if (const float d = closest_segments(p, q, t[i], t[(i + 1) % 3], a, b); d < best) {
            best = d;
            on_seg = a;
            on_tri = b;
        }
    }
    return best;
}

// Where the ray t·d from the origin enters the ball of radius r about c; negative when it
// misses, moves away or starts inside.
float enter_ball(const vec3& d, float dd, const vec3& c, float r) {
    const float b = dot(d, c), k = dot(c, c) - r * r;
    if (k <= 0.0f || b <= 0.0f) return -1.0f;
    const float disc = b * b - dd * k;
    if (disc < 0.0f) return -1.0f;
    return (b - std::sqrt(disc)) / dd;
}

// The same for the side of the cylinder of radius r about segment ab; `along` gives where on
// the segment (0 to 1).
float enter_cylinder(const vec3& d, float dd, const vec3& a, const vec3& b, float r, float& along) {
    const vec3 e = b - a, m = -a;
    const float ee = dot(e, e), md = dot(m, e), nd = dot(d, e);
    const float qa = ee * dd - nd * nd;
    const float qc = ee * (dot(m, m) - r * r) - md * md;
    if (qc <= 0.0f || qa <= 1e-12f * ee * dd) return -1.0f;
    const float qb = ee * dot(m, d) - nd * md;
    const float disc = qb * qb - qa * qc;
    if (disc < 0.0f) return -1.0f;
    const float t = (-qb - std::sqrt(disc)) / qa;
    if (t < 0.0f) return -1.0f;
    const float s = md + t * nd;
    if (s < 0.0f || s > ee) return -1.0f;
    along = s / ee;
    return t;
}

// Seen from above the capsule is a disc of its radius: one that stays beyond an edge of the
// triangle by more than that all the way from the origin to `end` never touches it.
bool apart_from_above(const vec3 (&t)[3], const vec3& end, float r) {
    for (int i = 0; i < 3; ++i) {
        const vec3& a = t[i];
        const float ex = t[(i + 1) % 3].x - a.x, ez = t[(i + 1) % 3].z - a.z;
        // The edge's outward normal (unnormalised), away from the third corner.
        float mx = ez, mz = -ex;
        const vec3& o = t[(i + 2) % 3];
        if (mx * (o.x - a.x) + mz * (o.z - a.z) > 0.0f) {
            mx = -mx;
            mz = -mz;
        }
        const float d0 = -(mx * a.x + mz * a.z), d1 = d0 + mx * end.x + mz * end.z;
        const float reach2 = r * r * (mx * mx + mz * mz);
        if (d0 > 0.0f && d1 > 0.0f && d0 * d0 > reach2 && d1 * d1 > reach2) return true;
    }
    return false;
}

// The triangle's unit normal, or false for a vertical or degenerate one.
bool upright_normal(const vec3 (&t)[3], vec3& n) {
    n = cross(t[1] - t[0], t[2] - t[0]);
    const float len = glm::length(n);
    if (!(len > 1e-12f) || std::abs(n.y) < 1e-6f * len) return false;
    n /= len;
    return true;
}

}  // namespace

bool cast_capsule(const UprightCapsule& capsule, const glm::vec3& motion, const glm::vec3 (&tri)[3],
                  SurfaceHit& hit) {
    vec3 n;
    if (!upright_normal(tri, n)) return false;
    const float r = capsule.radius, hh = capsule.half;
    // Staying beyond the capsule's reach on one side of the plane all the way, it never touches.
    const float reach = hh * std::abs(n.y) + r;
    const float s0 = -dot(n, tri[0]), s1 = s0 + dot(n, motion) * hit.fraction;
    if ((s0 >= reach && s1 >= reach) || (s0 <= -reach && s1 <= -reach)) return false;
    if (apart_from_above(tri, motion * hit.fraction, r)) return false;
    const vec3 up(0.0f, hh, 0.0f);
    if (std::abs(s0) < reach) {
        vec3 on_axis, on_tri;
        const float d2 = closest_segment_triangle(-up, up, tri, n, on_axis, on_tri);
        if (d2 < r * r) {
            const float dist = std::sqrt(d2);
            const vec3 out = dist > 1e-6f ? (on_axis - on_tri) / dist : (s0 >= 0.0f ? n : -n);
            if (dot(out, motion) >= 0.0f) return false;
            hit = {0.0f, on_tri, out};
            return true;
        }
    }
    const vec3& d = motion;
    const float dd = dot(d, d);
    if (!(dd > 0.0f)) return false;

    float best = hit.fraction;
    vec3 at(0.0f), normal(0.0f);
    bool found = false;
    auto take = [&](float t, const vec3& on_surface, const vec3& out) {
        if (t < 0.0f || t >= best) return;
        best = t;
        at = on_surface;
        normal = out;
        found = true;
    };
    // The faces: the triangle itself at either end of the axis, and the upright sides through its edges.
    for (const float side : {1.0f, -1.0f}) {
        const vec3 nf = n * side;
        const float den = dot(nf, d);
        if (den >= 0.0f) continue;
        const vec3 shift(0.0f, nf.y > 0.0f ? hh : -hh, 0.0f);
        const float t = (dot(nf, tri[0] + shift) + r) / den;
        if (!(t >= 0.0f && t < best)) continue;
        const vec3 q = d * t - nf * r - shift;
        if (inside_triangle(q, tri, n)) take(t, q, nf);
    }
    for (int i = 0; i < 3; ++i) {
        const vec3& a = tri[i];
        const vec3 e = tri[(i + 1) % 3] - a;
        const float exz = e.x * e.x + e.z * e.z;
        if (!(exz > 1e-12f)) continue;
        vec3 m = vec3(-e.z, 0.0f, e.x) / std::sqrt(exz);
        if (dot(m, tri[(i + 2) % 3] - a) > 0.0f) m = -m;
        const float den = dot(m, d);
        if (den >= 0.0f) continue;
        const float t = (dot(m, a) + r) / den;
        if (!(t >= 0.0f && t < best)) continue;
        const vec3 q = d * t - m * r;
        const float u = ((q.x - a.x) * e.x + (q.z - a.z) * e.z) / exz;
        if (u < 0.0f || u > 1.0f) continue;
        const vec3 on_edge = a + e * u;
        if (std::abs(q.y - on_edge.y) <= hh) take(t, on_edge, m);
    }
    // The edges and the corners.
    for (int i = 0; i < 3; ++i) {
        const vec3& a = tri[i];
        const vec3& b = tri[(i + 1) % 3];
        for (const vec3& s : {up, -up}) {
            // The edges and corners at this end of the axis lie in a slab along the plane.
            const float at_plane = s.y * n.y;
            if (std::min(s0, s1) > at_plane + r || std::max(s0, s1) < at_plane - r) continue;
            float along = 0.0f;
            float t = enter_cylinder(d, dd, a + s, b + s, r, along);
            if (t >= 0.0f && t < best) take(t, a + (b - a) * along, (d * t - (a + s + (b - a) * along)) / r);
            t = enter_ball(d, dd, a + s, r);
            if (t >= 0.0f && t < best) take(t, a, (d * t - (a + s)) / r);
        }
        if (hh > 0.0f) {
            float along = 0.0f;
            const float t = enter_cylinder(d, dd, a - up, a + up, r, along);
            if (t >= 0.0f && t < best) take(t, a, (d * t - (a - up + up * (2.0f * along))) / r);
        }
    }
    if (!found) return false;
    hit = {best, at, glm::normalize(normal)};
    return true;
}

bool cast_capsule_box(const UprightCapsule& capsule, const glm::vec3& from, const glm::vec3& motion,
                      const glm::vec3& half, SurfaceHit& hit) {
    // The box grown by the axis is a taller box; the capsule's centre moves against it grown by
    // the radius: its faces pushed out, its edges grown into cylinders, its corners into balls.
    const float r = capsule.radius;
    const vec3 e = half + vec3(0.0f, capsule.half, 0.0f);
    const vec3& p = from;
    const vec3& d = motion;
    const vec3 nearest = glm::clamp(p, -e, e);
    const float d2 = dot(p - nearest, p - nearest);
    if (d2 < r * r) {
        // Starting in touch: out along the nearest face, or from the nearest point outside.
        vec3 out(0.0f);
        if (d2 > 1e-12f) {
            out = (p - nearest) / std::sqrt(d2);
        } else {
            int axis = 0;
            for (int i = 1; i < 3; ++i)
                if (e[i] - std::abs(p[i]) < e[axis] - std::abs(p[axis])) axis = i;
            out[axis] = p[axis] >= 0.0f ? 1.0f : -1.0f;
        }
        if (dot(out, d) >= 0.0f) return false;
        vec3 at = nearest;
        at.y = std::clamp(at.y, -half.y, half.y);
        hit = {0.0f, at, out};
        return true;
    }
    // The ray against the box grown by the radius on every side.
    float enter = 0.0f, leave = hit.fraction;
    for (int i = 0; i < 3; ++i) {
        const float lo = -e[i] - r, hi = e[i] + r;
        if (std::abs(d[i]) < 1e-12f) {
            if (p[i] < lo || p[i] > hi) return false;
            continue;
        }
        float t0 = (lo - p[i]) / d[i], t1 = (hi - p[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    const vec3 at = p + d * enter;
    int outside = 0;
    for (int i = 0; i < 3; ++i) outside += at[i] < -e[i] || at[i] > e[i];
    vec3 normal(0.0f), on_box;
    float t = enter;
    if (outside <= 1) {
        // A face: the grown box's entry is the touch.
        on_box = glm::clamp(at, -e, e);
        for (int i = 0; i < 3; ++i)
            if (at[i] < -e[i] || at[i] > e[i] || (outside == 0 && std::abs(at[i]) >= e[i] + r - 1e-5f))
                normal[i] = at[i] > 0.0f ? 1.0f : -1.0f;
        if (normal == vec3(0.0f)) return false;
        normal = glm::normalize(normal);
    } else {
        // An edge or a corner: the cylinders of the box's edges there, and the corner ball.
        const vec3 corner(at.x > 0.0f ? e.x : -e.x, at.y > 0.0f ? e.y : -e.y, at.z > 0.0f ? e.z : -e.z);
        const float dd = dot(d, d);
        float best = hit.fraction;
        bool found = false;
        for (int i = 0; i < 3; ++i) {
            vec3 other = corner;
            other[i] = -other[i];
            float along = 0.0f;
            const float te = enter_cylinder(d, dd, corner - p, other - p, r, along);
            if (te >= 0.0f && te < best) {
                best = te;
                on_box = corner + (other - corner) * along;
                found = true;
            }
        }
        const float tb = enter_ball(d, dd, corner - p, r);
        if (tb >= 0.0f && tb < best) {
            best = tb;
            on_box = corner;
            found = true;
        }
        if (!found) return false;
        t = best;
        normal = (p + d * t - on_box) / r;
    }
    if (!(t < hit.fraction) || dot(normal, d) >= 0.0f) return false;
    on_box.y = std::clamp(on_box.y, -half.y, half.y);
    hit = {t, on_box, glm::normalize(normal)};
    return true;
}

float capsule_overlap(const UprightCapsule& capsule, const glm::vec3 (&tri)[3], glm::vec3& out) {
    vec3 n;
    if (!upright_normal(tri, n)) return 0.0f;
    const float r = capsule.radius, hh = capsule.half;
    const float s0 = -dot(n, tri[0]);
    if (std::abs(s0) >= hh * std::abs(n.y) + r || apart_from_above(tri, vec3(0.0f), r)) return 0.0f;
    const vec3 up(0.0f, hh, 0.0f);
    vec3 on_axis, on_tri;
    const float d2 = closest_segment_triangle(-up, up, tri, n, on_axis, on_tri);
    if (d2 >= r * r) return 0.0f;
    const float dist = std::sqrt(d2);
    if (dist > 1e-6f) {
        out = (on_axis - on_tri) / dist;
        return r - dist;
    }
    // The axis pierces the triangle: out above it, as deep as the axis's lower end lies below.
    out = n.y >= 0.0f ? n : -n;
    return r + std::max(0.0f, -std::min(dot(out, -up - tri[0]), dot(out, up - tri[0])));
}

}  // namespace zd::physics
