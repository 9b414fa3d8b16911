/*
 * Turns raw vertex arrays into an immutable mesh with a bounding box, and does the box arithmetic
 * behind bounds and distances. from_data mends positions first, then indices, then normals,
 * because computing normals reads positions through the indices without checks. The finished
 * arrays move into the Mesh constructor, which measures the box but repairs nothing.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace zd {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void compute_normals(MeshData& d) {
    // Needs indices in range, which from_data ensures before calling. Vertices shared between
    // triangles get a blended, smooth normal; duplicated ones keep their own triangle's.
    d.normals.assign(d.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const auto a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
        // Area-weighted: the cross product's length is twice the triangle's area.
        const glm::vec3 n = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
        d.normals[a] += n;
        d.normals[b] += n;
        d.normals[c] += n;
    }
    // The sum stays zero for a vertex that no triangle uses or whose triangles are degenerate.
    // Normalizing that would give NaN, so it points up instead.
    for (auto& n : d.normals) n = glm::dot(n, n) > 1e-20f ? glm::normalize(n) : glm::vec3(0, 1, 0);
}

}  // namespace

Aabb Aabb::transformed(const Transform3& t) const {
    // Arvo's method: each output extent is the sum of the absolute basis terms.
    const glm::vec3 c = t.xform(center());
    // With half extents (1, 2, 0) and a turn of 90 degrees about z, e becomes (2, 1, 0).
    const glm::vec3 h = size() * 0.5f;
    glm::vec3 e(0.0f);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::abs(t.basis[col][row]) * h[col];
    return {c - e, c + e};
}

void Aabb::merge(const Aabb& o) {
    // A default Aabb is the single point at the origin, not an empty box, so merging into one
    // pulls the origin in.
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
}

float Aabb::distance_to(const glm::vec3& p) const {
    // For a box from 0 to 1 on each axis and p = (3, 0.5, -2), d is (2, 0, 2); an axis on which p
    // lies within the box adds nothing.
    const glm::vec3 d = glm::max(glm::max(min - p, p - max), glm::vec3(0.0f));
    return glm::length(d);
}

Mesh::Mesh(MeshData data) : data_(std::move(data)) {
    if (data_.positions.empty()) return;
    aabb_ = {data_.positions[0], data_.positions[0]};
    for (const auto& p : data_.positions) {
        aabb_.min = glm::min(aabb_.min, p);
        aabb_.max = glm::max(aabb_.max, p);
    }
}

MeshRef Mesh::from_data(MeshData d) {
    const std::size_t n = d.positions.size();
    for (auto& p : d.positions)
        if (!finite(p)) {
            logf("Mesh: a vertex position is not a number; using the origin");
            p = glm::vec3(0.0f);
        }
    if (d.indices.empty()) {
        d.indices.resize(n);
        for (std::size_t i = 0; i < n; ++i) d.indices[i] = static_cast<std::uint32_t>(i);
    }
    if (d.indices.size() % 3 != 0) {
        logf("Mesh: {} indices is not a whole number of triangles; dropping the rest", d.indices.size());
        // Eight indices become six. The filter below reads whole triples, so this has to come
        // first.
        d.indices.resize(d.indices.size() / 3 * 3);
    }
    if (std::any_of(d.indices.begin(), d.indices.end(), [n](std::uint32_t i) { return i >= n; })) {
        logf("Mesh: an index is beyond the {} vertices; dropping the triangles that use it", n);
        std::vector<std::uint32_t> kept;
        for (std::size_t i = 0; i < d.indices.size(); i += 3)
            if (d.indices[i] < n && d.indices[i + 1] < n && d.indices[i + 2] < n)
                kept.insert(kept.end(), d.indices.begin() + i, d.indices.begin() + i + 3);
        d.indices = std::move(kept);
    }
    if (!d.normals.empty() && d.normals.size() != n) {
        logf("Mesh: {} normals for {} vertices; computing them instead", d.normals.size(), n);
        d.normals.clear();
    }
    for (auto& nm : d.normals)
        if (!finite(nm)) nm = glm::vec3(0, 1, 0);
    if (d.normals.empty()) compute_normals(d);
    if (d.colors.size() != n) {
        if (!d.colors.empty()) logf("Mesh: {} colours for {} vertices; using white", d.colors.size(), n);
        d.colors.assign(n, Color{});
    }
    if (d.uvs.size() != n) {
        if (!d.uvs.empty()) logf("Mesh: {} uvs for {} vertices; using zero", d.uvs.size(), n);
        d.uvs.assign(n, glm::vec2(0.0f));
    }
    return std::make_shared<const Mesh>(std::move(d));
}

}  // namespace zd
