/*
 * Holds the current camera in one weak reference shared by all cameras, and maps world points to
 * pixels through projection(), which replaces unusable lens values.
 */
#include "engine/render/camera3d.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace zd {
namespace {
Weak<Camera3D> g_current;
}

Camera3D::Camera3D() : VisualInstance3D("Camera3D") {
    set_process(false);
    set_physics_process(false);
}

void Camera3D::make_current() {
    g_current = this;
}
bool Camera3D::is_current() const {
    return g_current.get() == this;
}
Camera3D* Camera3D::current() {
    return g_current.get();
}

glm::mat4 Camera3D::projection(float aspect) const {
    const float f = std::isfinite(fov) ? std::clamp(fov, 1.0f, 179.0f) : 70.0f;
    const float n = std::isfinite(near) && near > 0.0f ? near : 0.05f;
    // Checked against the corrected near, so near 10 with far 5 gives 1010.
    const float fa = std::isfinite(far) && far > n ? far : n + 1000.0f;
    return glm::perspective(glm::radians(f), aspect > 0.0f ? aspect : 1.0f, n, fa);
}

std::optional<glm::vec2> Camera3D::project(const glm::vec3& point, glm::vec2 viewport) const {
    const glm::vec3 local = global_transform().inverse().xform(point);
    // The negated comparisons also reject NaN; past here clip.w, equal to -local.z, is positive.
    if (!(local.z < -1e-4f) || !(viewport.x > 0.0f) || !(viewport.y > 0.0f)) return std::nullopt;
    const glm::vec4 clip = projection(viewport.x / viewport.y) * glm::vec4(local, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC y points up but pixel y down: in an 800 by 600 viewport, ndc (0, 1) becomes (400, 0).
    return glm::vec2((ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y);
}

}  // namespace zd
