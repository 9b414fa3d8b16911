#pragma once
// Text in the world: a line (or lines) of text, centred on the node, `pixel_size` metres per
// font pixel, with an optional outline. Drawn with DejaVu Sans from the renderer's own glyph
// atlas.
#include <string>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/visual_instance.h"

namespace zd {

class Label3D : public VisualInstance3D {
public:
    Label3D();
    explicit Label3D(std::string text);

    std::string text;  // UTF-8
    float pixel_size = 0.01f;
    int font_size = 32;
    int outline_size = 0;  // font pixels
    Color modulate{1, 1, 1, 1};
    Color outline_modulate{0, 0, 0, 1};
    Billboard billboard = Billboard::On;
    bool no_depth_test = false;  // drawn over everything
    int render_priority = 0;
};

}  // namespace zd
