/*
 * Constructs the two light nodes, each passing its type name to the base and switching processing
 * off.
 */
#include "engine/render/lights.h"

namespace zd {

DirectionalLight3D::DirectionalLight3D() : VisualInstance3D("DirectionalLight3D") {
    set_process(false);
    set_physics_process(false);
}

OmniLight3D::OmniLight3D() : VisualInstance3D("OmniLight3D") {
    set_process(false);
    set_physics_process(false);
}

}  // namespace zd
