#pragma once
// The base of every node the renderer draws or reads (meshes, lights, cameras, particles,
// labels). It remembers the global transform at the last two fixed steps it was drawn in, so
// drawing can blend between them (see Node3D::interpolated(); a node moved outside the fixed
// steps, teleported with reset_interpolation(), or drawn again after a gap of several steps,
// snaps to where it is).
#include <cstdint>

#include "engine/core/node3d.h"

namespace zd {

class VisualInstance3D : public Node3D {
public:
    using Node3D::Node3D;

    // The transform to draw with after `physics_step` fixed steps, `fraction` of the way to the
    // next one. `interpolate` is false when this node or an ancestor has interpolation off.
    Transform3 render_transform(std::uint64_t physics_step, float fraction, bool interpolate) const;
    // The next drawn frame shows the node where it is, without blending from the last step.
    void reset_interpolation() { sampled_ = false; }

private:
    mutable Transform3 prev_, curr_;
    mutable std::uint64_t step_ = 0;
    mutable unsigned long long version_ = 0;
    mutable bool sampled_ = false;
};

}  // namespace zd
