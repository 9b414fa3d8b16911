#pragma once
// A full-window vignette: clear up to 0.45 of the half-width, rising to its colour at 0.85
// alpha at the rim of the ellipse that touches the window's edges, and that alpha beyond it in
// the corners. Drawn as shaded geometry, so it needs no image and stays in its layer's one draw.
#include "engine/core/color.h"
#include "engine/ui/control.h"

namespace zd::game {

class HudVignette : public ui::Control {
public:
    static constexpr float INNER = 0.45f;  // of the radius, fully clear inside
    static constexpr float RIM_ALPHA = 0.85f;
    static constexpr int SEGMENTS = 48;
    static_assert(SEGMENTS % 8 == 0);

    explicit HudVignette(Color color);
    Color color;
    void draw(ui::Canvas& canvas) override;
};

}  // namespace zd::game
