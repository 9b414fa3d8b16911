// The primitive shapes. Front faces wind counter-clockwise seen from outside.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/mesh.h"

namespace zd {
namespace {

constexpr float PI = 3.14159265358979f;

// One row of a surface of revolution about y: height, radius, and the normal's (radial, y).
struct Row {
    // The normal need not have unit length, since lathe normalizes it, but its two parts must not
    // both be zero.
    float y, radius, n_radial, n_y;
};

// Rows from top to bottom swept around y with `segments` sides (a seam of duplicated vertices
// keeps the texture coordinates whole).
void lathe(MeshData& d, const std::vector<Row>& rows, int segments) {
    // Indices start after the vertices already in d, so several parts can be appended to one
    // MeshData.
    const auto base = static_cast<std::uint32_t>(d.positions.size());
    const auto cols = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            const float sa = std::sin(a), ca = std::cos(a);
            d.positions.emplace_back(sa * rows[r].radius, rows[r].y, ca * rows[r].radius);
            // The same sine and cosine place the vertex and turn its normal, so the normal follows
            // the sweep around y.
            d.normals.push_back(glm::normalize(glm::vec3(sa * rows[r].n_radial, rows[r].n_y, ca * rows[r].n_radial)));
            d.uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                               static_cast<float>(r) / static_cast<float>(std::max<std::size_t>(1, rows.size() - 1)));
        }
    }
    // Where a row has radius 0, as at a pole or the tip of a cone, one triangle of each quad has
    // no area. It is kept, which leaves the index pattern regular.
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // Each row holds segments + 1 vertices. With 16 sides cols is 17, so r = 1 and s = 2
            // from base 0 give t0 = 19, t1 = 20, b0 = 36 and b1 = 37.
            const std::uint32_t t0 = base + r * cols + s, t1 = t0 + 1, b0 = t0 + cols, b1 = b0 + 1;
            d.indices.insert(d.indices.end(), {t0, b0, b1, t0, b1, t1});
        }
}

// A flat disc at height y facing up (+1) or down (-1).
void disc(MeshData& d, float y, float radius, int segments, float facing) {
    // The disc has its own rim vertices, because its flat normal differs from that of the side it
    // closes. Use the same segment count as the side so that the two rims coincide.
    const auto c = static_cast<std::uint32_t>(d.positions.size());
    d.positions.emplace_back(0.0f, y, 0.0f);
    d.normals.emplace_back(0.0f, facing, 0.0f);
    d.uvs.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        d.positions.emplace_back(std::sin(a) * radius, y, std::cos(a) * radius);
        d.normals.emplace_back(0.0f, facing, 0.0f);
        d.uvs.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t p = c + 1 + s, q = p + 1;
        // The angle runs from +z towards +x, which is counter-clockwise seen from above. A disc
        // facing down therefore swaps p and q.
        if (facing > 0) d.indices.insert(d.indices.end(), {c, p, q});
        else d.indices.insert(d.indices.end(), {c, q, p});
    }
}

// A flat polygon (counter-clockwise seen from the side its normal points to).
void face(MeshData& d, std::initializer_list<glm::vec3> pts) {
    // Needs at least three points, and the first three must not lie on one line, since they alone
    // define the normal. The points should form a flat convex outline, because it is filled as a
    // fan from the first.
    const auto base = static_cast<std::uint32_t>(d.positions.size());
    const glm::vec3* p = pts.begin();
    const glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    for (const auto& v : pts) {
        d.positions.push_back(v);
        d.normals.push_back(n);
    }
    // Fits corners given from the lower left counter-clockwise: v is 1 along the bottom edge and 0
    // along the top. Outlines without exactly four points get zero uvs.
    const std::vector<glm::vec2> quad_uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (std::size_t i = 0; i < pts.size(); ++i) d.uvs.push_back(pts.size() == 4 ? quad_uv[i] : glm::vec2(0.0f));
    // Four points give the triangles 0, 1, 2 and 0, 2, 3.
    for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) d.indices.insert(d.indices.end(), {base, base + i, base + i + 1});
}

// Fills in the colours and builds the Mesh directly, without the repairs of from_data, so a
// builder must supply one normal and one uv per vertex and valid indices.
MeshRef finish(MeshData d) {
    d.colors.assign(d.positions.size(), Color{});
    return std::make_shared<const Mesh>(std::move(d));
}

int at_least(int v, int lo) { return v < lo ? lo : v; }

}  // namespace

MeshRef Mesh::box(const glm::vec3& size) {
    MeshData d;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[a] * sign;
            // Only u changes sign with the face, which keeps the cross product of u and v equal to
            // n. For the -x face u is -y and v is +z, and their cross product is -x, so the
            // corners still wind outwards.
            const glm::vec3 u = axes[(a + 1) % 3] * sign, v = axes[(a + 2) % 3];
            // The products work per component, so each axis vector picks out the half extent along
            // its own axis.
            const glm::vec3 c = n * h, uu = u * h, vv = v * h;
            face(d, {c - uu - vv, c + uu - vv, c + uu + vv, c - uu + vv});
        }
    return finish(std::move(d));
}

MeshRef Mesh::cylinder(float top_radius, float bottom_radius, float height, int radial_segments, int rings) {
    // Fewer than three sides enclose no volume, and zero rings would divide by zero below.
    radial_segments = at_least(radial_segments, 3);
    rings = at_least(rings, 1);
    MeshData d;
    const float h = height * 0.5f;
    // The side's normal leans by the slope between the two radii.
    const float slope = height > 0.0f ? (bottom_radius - top_radius) / height : 0.0f;
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        // For top radius 0, bottom radius 1, height 2 and two rings, the rows lie at y = 1, 0 and
        // -1 with radii 0, 0.5 and 1, and slope is 0.5.
        rows.push_back({h - t * height, top_radius + (bottom_radius - top_radius) * t, 1.0f, slope});
    }
    lathe(d, rows, radial_segments);
    // An end with radius 0 is a tip and gets no cap.
    if (top_radius > 0.0f) disc(d, h, top_radius, radial_segments, 1.0f);
    if (bottom_radius > 0.0f) disc(d, -h, bottom_radius, radial_segments, -1.0f);
    return finish(std::move(d));
}

MeshRef Mesh::sphere(float radius, float height, int radial_segments, int rings) {
    radial_segments = at_least(radial_segments, 3);
    // A single ring would leave just the two poles, both with radius 0, and so no surface.
    rings = at_least(rings, 2);
    MeshData d;
    const float hy = height * 0.5f;
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        // The angle goes from 0 at the top pole to PI at the bottom, giving lathe its rows in
        // top-to-bottom order.
        const float th = PI * static_cast<float>(r) / static_cast<float>(rings);
        const float s = std::sin(th), c = std::cos(th);
        // The normal of an ellipsoid: the gradient of (x/R)^2 + (y/H)^2.
        const float nr = radius > 0.0f ? s / radius : 0.0f, ny = hy > 0.0f ? c / hy : c;
        rows.push_back({c * hy, s * radius, nr, ny});
    }
    lathe(d, rows, radial_segments);
    return finish(std::move(d));
}

MeshRef Mesh::torus(float inner_radius, float outer_radius, int rings, int ring_segments) {
    rings = at_least(rings, 3);
    ring_segments = at_least(ring_segments, 3);
    MeshData d;
    // Inner radius 1 and outer radius 3 give a tube of radius 1 around a circle of radius 2. The
    // absolute value makes the order of the two radii irrelevant.
    const float big = (inner_radius + outer_radius) * 0.5f, small = std::abs(outer_radius - inner_radius) * 0.5f;
    for (int i = 0; i <= rings; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(rings);
        const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        // Both loops include their end value, duplicating the seam around the axis and the one
        // around the tube so that the uvs reach 1.
        for (int j = 0; j <= ring_segments; ++j) {
            const float b = 2.0f * PI * static_cast<float>(j) / static_cast<float>(ring_segments);
            const glm::vec3 n = dir * std::cos(b) + glm::vec3(0, 1, 0) * std::sin(b);
            d.positions.push_back(dir * big + n * small);
            d.normals.push_back(n);
            d.uvs.emplace_back(static_cast<float>(i) / static_cast<float>(rings),
                               static_cast<float>(j) / static_cast<float>(ring_segments));
        }
    }
    const auto cols = static_cast<std::uint32_t>(ring_segments + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rings); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(ring_segments); ++j) {
            // i advances around the y axis and j around the tube, starting at its outer side and
            // going up; this order of corners makes the triangles face out of the tube.
            const std::uint32_t v00 = i * cols + j, v10 = v00 + cols, v11 = v10 + 1, v01 = v00 + 1;
            d.indices.insert(d.indices.end(), {v00, v10, v11, v00, v11, v01});
        }
    return finish(std::move(d));
}

MeshRef Mesh::capsule(float radius, float height, int radial_segments, int rings) {
    radial_segments = at_least(radial_segments, 3);
    rings = at_least(rings, 1);
    MeshData d;
    // The half length of the straight part. It is 0 when height is at most twice the radius, and
    // the shape is then a sphere of that radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<Row> rows;
    for (int cap = 0; cap < 2; ++cap)
        for (int k = 0; k <= rings; ++k) {
            // The first cap covers 0 to 90 degrees and the second 90 to 180, so the equator row
            // appears twice, at +half and -half. The band that lathe puts between those two rows
            // is the straight side; four rings give ten rows.
            const float phi = PI * 0.5f * (static_cast<float>(k) / static_cast<float>(rings) + static_cast<float>(cap));
            const float s = std::sin(phi), c = std::cos(phi);
            rows.push_back({(cap == 0 ? half : -half) + c * radius, s * radius, s, c});
        }
    lathe(d, rows, radial_segments);
    return finish(std::move(d));
}

MeshRef Mesh::prism(const glm::vec3& size, float left_to_right) {
    MeshData d;
    const glm::vec3 h = size * 0.5f;
    // Width 2 and a fraction of 0.25 put the apex at x = -0.5. Clamping keeps it above the base.
    const float ax = -h.x + size.x * std::clamp(left_to_right, 0.0f, 1.0f);
    const glm::vec3 fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z), fa(ax, h.y, h.z);
    const glm::vec3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), ba(ax, h.y, -h.z);
    // Each outline is listed counter-clockwise as seen from outside, since face derives the normal
    // from that order.
    face(d, {fl, fr, fa});
    face(d, {br, bl, ba});
    face(d, {bl, br, fr, fl});
    face(d, {fr, br, ba, fa});
    face(d, {bl, fl, fa, ba});
    return finish(std::move(d));
}

MeshRef Mesh::quad(const glm::vec2& size) {
    MeshData d;
    const glm::vec2 h = size * 0.5f;
    face(d, {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}});
    return finish(std::move(d));
}

}  // namespace zd
