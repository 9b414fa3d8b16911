#pragma once
// The eye the world is drawn from: it looks along its -z axis with +y up.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/render/visual_instance.h"

namespace zd {

class Camera3D : public VisualInstance3D {
public:
    Camera3D();

    float fov = 70.0f;  // vertical field of view, degrees
    float near = 0.05f;
    float far = 4000.0f;

    // Draws the world from this camera from now on (the last one made current wins; without
    // one, the first camera in the tree).
    void make_current();
    bool is_current() const;
    // The camera made current last, while it lives; null otherwise.
    static Camera3D* current();

    // The projection for a view of `aspect` (width / height); the field of view is clamped to a
    // sane 1..179 degrees.
    glm::mat4 projection(float aspect) const;
    // Where a world point shows in a view of `viewport` pixels (y down), or nothing when it lies
    // behind the camera.
    std::optional<glm::vec2> project(const glm::vec3& point, glm::vec2 viewport) const;
};

}  // namespace zd
