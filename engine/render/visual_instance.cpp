#include "engine/render/visual_instance.h"

#include <glm/gtc/quaternion.hpp>

namespace zd {
namespace {

constexpr std::uint64_t MAX_BLEND_GAP = 4;  // fixed steps between two drawn frames

Transform3 blend(const Transform3& a, const Transform3& b, float t) {
    // Rotation by quaternion slerp, scale and position linearly.
    const glm::vec3 sa(glm::length(a.basis[0]), glm::length(a.basis[1]), glm::length(a.basis[2]));
    const glm::vec3 sb(glm::length(b.basis[0]), glm::length(b.basis[1]), glm::length(b.basis[2]));
    if (sa.x * sa.y * sa.z < 1e-12f || sb.x * sb.y * sb.z < 1e-12f) return t < 0.5f ? a : b;
    const glm::quat qa = glm::quat_cast(glm::mat3(a.basis[0] / sa.x, a.basis[1] / sa.y, a.basis[2] / sa.z));
    const glm::quat qb = glm::quat_cast(glm::mat3(b.basis[0] / sb.x, b.basis[1] / sb.y, b.basis[2] / sb.z));
    const glm::mat3 r = glm::mat3_cast(glm::slerp(qa, qb, t));
    const glm::vec3 s = glm::mix(sa, sb, t);
    return {glm::mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z), glm::mix(a.origin, b.origin, t)};
}

}  // namespace

Transform3 VisualInstance3D::render_transform(std::uint64_t physics_step, float fraction, bool interpolate) const {
    const Transform3 live = global_transform();
    if (!interpolate) {
        sampled_ = false;
        return live;
    }
    if (!sampled_) {
        prev_ = curr_ = live;
        step_ = physics_step;
        version_ = transform_version();
        sampled_ = true;
    } else if (physics_step != step_) {
        // Last drawn several steps ago (it was hidden, or the frame stalled): the old sample is
        // not the last step's place, so blending from it would streak across the jump.
        prev_ = physics_step - step_ > MAX_BLEND_GAP ? live : curr_;
        curr_ = live;
        step_ = physics_step;
        version_ = transform_version();
    } else if (version_ != transform_version()) {
        // Moved between fixed steps (per-frame code): show it where it is.
        prev_ = curr_ = live;
        version_ = transform_version();
    }
    if (prev_.origin == curr_.origin && prev_.basis == curr_.basis) return curr_;  // at rest
    return blend(prev_, curr_, fraction);
}

}  // namespace zd
