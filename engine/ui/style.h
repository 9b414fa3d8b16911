#pragma once
// Flat styles: a background, a radius per corner, a border per side and content margins.
#include <array>

#include "engine/core/color.h"

namespace zd::ui {

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
enum Corner { CORNER_TOP_LEFT = 0, CORNER_TOP_RIGHT = 1, CORNER_BOTTOM_RIGHT = 2, CORNER_BOTTOM_LEFT = 3 };

struct StyleBox {
    Color bg{0, 0, 0, 0};
    std::array<float, 4> radius{0, 0, 0, 0};        // by Corner
    std::array<float, 4> border_width{0, 0, 0, 0};  // by Side
    Color border{0, 0, 0, 0};
    // Space between the edge and the content, by Side; a negative margin means the border's width.
    std::array<float, 4> content_margin{-1, -1, -1, -1};

    float margin(Side s) const { return content_margin[s] >= 0.0f ? content_margin[s] : border_width[s]; }
    float margin_h() const { return margin(SIDE_LEFT) + margin(SIDE_RIGHT); }
    float margin_v() const { return margin(SIDE_TOP) + margin(SIDE_BOTTOM); }

    StyleBox& set_radius(float r) {
        radius.fill(r);
        return *this;
    }
    StyleBox& set_border(float width, Color c) {
        border_width.fill(width);
        border = c;
        return *this;
    }
    StyleBox& set_margin(float m) {
        content_margin.fill(m);
        return *this;
    }
    StyleBox& set_margin(float h, float v) {
        content_margin = {h, v, h, v};
        return *this;
    }
    bool operator==(const StyleBox&) const = default;
};

}  // namespace zd::ui
