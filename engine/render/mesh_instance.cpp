/*
 * Sets up a node that needs no per-frame callbacks, and decides by distance whether geometry is
 * shown, carrying the last answer over to the next call.
 */
#include "engine/render/mesh_instance.h"

namespace zd {

MeshInstance3D::MeshInstance3D() : VisualInstance3D("MeshInstance3D") {
    set_process(false);
    set_physics_process(false);
}

MeshInstance3D::MeshInstance3D(MeshRef m, std::shared_ptr<Material> mat) : MeshInstance3D() {
    mesh = std::move(m);
    material = std::move(mat);
}

bool MeshInstance3D::in_visibility_range(const glm::vec3& eye, const Aabb& world_bounds) const {
    return visibility_range_check(visibility_range, eye, world_bounds, range_hidden_);
}

bool visibility_range_check(const VisibilityRange& r, const glm::vec3& eye, const Aabb& b, bool& hidden) {
    if (r.begin <= 0.0f && r.end <= 0.0f) {
        hidden = false;
        return true;
    }
    const float d = b.distance_to(eye);
    // The margin counts only while hidden: with end 50 and margin 5, geometry hides past 50 and
    // returns at 45 or nearer.
    const float m = hidden ? r.margin : 0.0f;
    const bool too_far = r.end > 0.0f && d > r.end - m;
    const bool too_near = r.begin > 0.0f && d < r.begin + m;
    hidden = too_far || too_near;
    return !hidden;
}

}  // namespace zd
