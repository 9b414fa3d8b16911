#pragma once
// Lights. A directional light shines along its -z axis (the sun; the first visible one casts
// the shadows); an omni light shines in all directions within its range and casts none.
#include "engine/core/color.h"
#include "engine/render/visual_instance.h"

namespace zd {

class DirectionalLight3D : public VisualInstance3D {
public:
    DirectionalLight3D();

    Color color{1, 1, 1, 1};
    float energy = 1.0f;
    bool shadow_enabled = false;  // sun shadows, within the renderer's shadow distance
};

class OmniLight3D : public VisualInstance3D {
public:
    OmniLight3D();

    Color color{1, 1, 1, 1};
    float energy = 1.0f;
    float range = 5.0f;  // metres; nothing is lit beyond it
};

}  // namespace zd
