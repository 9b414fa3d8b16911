#pragma once
// One mesh drawn with one material. Instances that share a mesh and a material are drawn
// together in one instanced call.
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/visual_instance.h"

namespace zd {

// Shown only while the camera is between `begin` and `end` metres from the geometry's bounds
// (0 = no limit). Once hidden beyond `end` it shows again only nearer than end - margin, and
// hidden before `begin` only beyond begin + margin, so it does not flicker at the edge.
struct VisibilityRange {
    float begin = 0.0f;
    float end = 0.0f;
    float margin = 0.0f;
};

class MeshInstance3D : public VisualInstance3D {
public:
    MeshInstance3D();
    explicit MeshInstance3D(MeshRef mesh, std::shared_ptr<Material> material = nullptr);

    MeshRef mesh;
    std::shared_ptr<Material> material;  // null draws a plain white lit surface
    bool cast_shadow = true;
    VisibilityRange visibility_range;

    // Whether the visibility range lets a camera at `eye` see the node now (it keeps the
    // hysteresis state, so ask once per drawn frame).
    bool in_visibility_range(const glm::vec3& eye, const Aabb& world_bounds) const;

private:
    mutable bool range_hidden_ = false;
};

// Whether `range` shows geometry with `world_bounds` to a camera at `eye`; `hidden` is the
// state of the last frame and is updated.
bool visibility_range_check(const VisibilityRange& range, const glm::vec3& eye, const Aabb& world_bounds,
                            bool& hidden);

}  // namespace zd
