#pragma once
// A ribbon that follows a joint of a powered fighter: a strip of the joint's recent places in
// world coordinates, rebuilt every drawn frame, thin and faint at the tail and fading out toward
// the joint. It lives beside the fighter (in the match), so it trails instead of moving along;
// once its joint is gone, or on `fade_out`, it fades within a third of a second and frees itself.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/render/mesh_instance.h"

namespace zd {
class StandardMaterial;
}

namespace zd::game {

class RibbonTrail : public MeshInstance3D {
public:
    RibbonTrail();

    Weak<Node3D> target;
    Color color{0.5f, 0.9f, 1.0f, 1.0f};
    float width = 0.22f;
    int max_points = 18;
    float min_step = 0.12f;  // m the joint must move before a point is added

    void fade_out() { fading_ = true; }
    bool fading() const { return fading_; }
    float fade() const { return fade_; }
    const std::vector<glm::vec3>& points() const { return points_; }

    void process(double dt) override;

private:
    // The strip as seen from `eye`.
    void rebuild(const glm::vec3& eye);

    std::vector<glm::vec3> points_;  // oldest first
    float fade_ = 1.0f;
    bool fading_ = false;
    std::shared_ptr<StandardMaterial> mat_;
};

}  // namespace zd::game
