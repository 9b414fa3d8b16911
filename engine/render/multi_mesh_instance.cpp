/*
 * Keeps one transform and one colour per instance in two arrays of equal length, and works out
 * their combined bounds on demand. Changes to the count or a transform mark the cached bounds as
 * stale, and the next local_bounds call rebuilds them.
 */
#include "engine/render/multi_mesh_instance.h"

#include "engine/core/log.h"

namespace zd {

MultiMeshInstance3D::MultiMeshInstance3D() : VisualInstance3D("MultiMeshInstance3D") {
    set_process(false);
    set_physics_process(false);
}

void MultiMeshInstance3D::set_instance_count(std::size_t n) {
    // Instances below both the old and the new count keep their values; added ones start with
    // defaults.
    transforms_.resize(n);
    colors_.resize(n, Color{});
    bounds_dirty_ = true;
}

void MultiMeshInstance3D::set_instance_transform(std::size_t i, const Transform3& t) {
    if (i >= transforms_.size()) {
        logf("MultiMeshInstance3D: instance {} of {} does not exist", i, transforms_.size());
        return;
    }
    transforms_[i] = t;
    bounds_dirty_ = true;
}

void MultiMeshInstance3D::set_instance_color(std::size_t i, const Color& c) {
    if (i >= colors_.size()) {
        logf("MultiMeshInstance3D: instance {} of {} does not exist", i, colors_.size());
        return;
    }
    colors_[i] = c;
}

Transform3 MultiMeshInstance3D::instance_transform(std::size_t i) const {
    return i < transforms_.size() ? transforms_[i] : Transform3{};
}

Color MultiMeshInstance3D::instance_color(std::size_t i) const { return i < colors_.size() ? colors_[i] : Color{}; }

const Aabb& MultiMeshInstance3D::local_bounds() const {
    // mesh is a public field that can be replaced without a setter, so a changed pointer also
    // triggers a rebuild.
    if (bounds_dirty_ || bounds_mesh_ != mesh.get()) {
        bounds_ = {};
        bool first = true;
        if (mesh)
            for (const auto& t : transforms_) {
                const Aabb b = mesh->aabb().transformed(t);
                // The first box replaces the default one, since merging into that would stretch
                // the bounds to the node's origin.
                if (first) bounds_ = b;
                else bounds_.merge(b);
                first = false;
            }
        bounds_dirty_ = false;
        bounds_mesh_ = mesh.get();
    }
    return bounds_;
}

bool MultiMeshInstance3D::in_visibility_range(const glm::vec3& eye, const Aabb& world_bounds) const {
    return visibility_range_check(visibility_range, eye, world_bounds, range_hidden_);
}

}  // namespace zd
