#include "game/combat/ribbon_trail.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/material.h"

namespace zd::game {
namespace {

// The unit vector across the strip at a point running along `dir`: square to the line of sight,
// so the strip faces the eye. A stretch pointing straight at the eye (or away) has no such
// vector; it takes one square to the world's up instead, or to its x axis when it runs upright,
// so it keeps its width rather than shrinking to a line.
glm::vec3 side_axis(const glm::vec3& dir, const glm::vec3& to_eye) {
    for (const glm::vec3& across : {to_eye, glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)}) {
        const glm::vec3 c = glm::cross(dir, across);
        if (glm::length(c) > 1e-4f * glm::length(dir) * glm::length(across)) return glm::normalize(c);
    }
    return glm::vec3(1, 0, 0);  // only for a zero `dir`, which the caller never passes
}

}  // namespace

RibbonTrail::RibbonTrail() {
    set_name("RibbonTrail");
    set_process(true);  // a mesh instance does not step by default
    set_interpolated(false);
    cast_shadow = false;
    mat_ = StandardMaterial::make();
    mat_->shading = Shading::Unshaded;
    mat_->transparency = Transparency::Alpha;
    mat_->blend = BlendMode::Add;
    mat_->cull = CullMode::None;
    mat_->vertex_color_as_albedo = true;
    material = mat_;
}

void RibbonTrail::process(double dt) {
    const Node3D* joint = target.get();
    if (fading_ || !joint || !joint->is_inside_tree()) {
        fade_ -= 3.0f * static_cast<float>(dt);
        if (!points_.empty()) points_.erase(points_.begin());
        if (fade_ <= 0.0f || points_.size() < 2) {
            queue_free();
            return;
        }
    } else {
        const glm::vec3 at = joint->global_position();
        if (points_.empty() || glm::length(at - points_.back()) > min_step) {
            points_.push_back(at);
            if (static_cast<int>(points_.size()) > std::max(max_points, 2)) points_.erase(points_.begin());
        } else if (points_.size() > 2) {
            points_.erase(points_.begin());
        }
    }
    if (!tree() || !tree()->drawn()) return;
    const Camera3D* cam = Camera3D::current();
    rebuild(cam ? cam->global_position() : glm::vec3(0.0f, 100.0f, 0.0f));
}

void RibbonTrail::rebuild(const glm::vec3& eye) {
    const int n = static_cast<int>(points_.size());
    if (n < 2) {
        mesh = nullptr;
        return;
    }
    MeshData d;
    d.positions.reserve(static_cast<std::size_t>(n) * 2);
    d.colors.reserve(static_cast<std::size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        const glm::vec3& p = points_[static_cast<std::size_t>(i)];
        glm::vec3 dir = points_[static_cast<std::size_t>(std::min(i + 1, n - 1))] -
                        points_[static_cast<std::size_t>(std::max(i - 1, 0))];
        if (glm::length(dir) < 1e-4f) dir = glm::vec3(0, 0, -1);
        const glm::vec3 side =
            side_axis(dir, eye - p) * width * static_cast<float>(i) / static_cast<float>(n);
        const float a = static_cast<float>(i) / static_cast<float>(n - 1) * fade_;
        const float h = std::clamp(static_cast<float>(n - 1 - i) / 3.0f, 0.0f, 1.0f);
        const Color c = color.with_alpha(a * a * 0.65f * h);
        d.positions.push_back(p - side);
        d.positions.push_back(p + side);
        d.colors.push_back(c);
        d.colors.push_back(c);
    }
    // The strip as triangles: two per pair of neighbouring points.
    d.indices.reserve(static_cast<std::size_t>(n - 1) * 6);
    for (int i = 0; i + 1 < n; ++i) {
        const auto k = static_cast<std::uint32_t>(2 * i);
        d.indices.insert(d.indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
    }
    d.normals.assign(d.positions.size(), glm::vec3(0, 1, 0));
    mesh = Mesh::from_data(std::move(d));
}

}  // namespace zd::game
