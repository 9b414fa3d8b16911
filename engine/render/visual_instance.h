#pragma once
// The base of every node the renderer draws or reads (meshes, lights, cameras, particles,
// labels). Drawing places it by its ancestors' and its own blended transforms (see Node3D).
#include "engine/core/node3d.h"

namespace zd {

class VisualInstance3D : public Node3D {
public:
    using Node3D::Node3D;
};

}  // namespace zd
