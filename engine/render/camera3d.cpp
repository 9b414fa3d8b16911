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

void Camera3D::make_current() { g_current = this; }
bool Camera3D::is_current() const { return g_current.get() == this; }
Camera3D* Camera3D::current() { return g_current.get(); }

glm::mat4 Camera3D::projection(float aspect) const {
    const float f = std::isfinite(fov) ? std::clamp(fov, 1.0f, 179.0f) : 70.0f;
    const float n = std::isfinite(near) && near > 0.0f ? near : 0.05f;
    const float fa = std::isfinite(far) && far > n ? far : n + 1000.0f;
    return glm::perspective(glm::radians(f), aspect > 0.0f ? aspect : 1.0f, n, fa);
}

}  // namespace zd
